#include "engine/anim/Animator.h"

#include <cassert>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace horde {

Animator::Animator() {
    // Registered here rather than in Awake so the walk follows creation order even for an
    // Animator whose object starts inactive (and is awoken only when activated).
    _engine = Engine::currentOrNull();
    assert(_engine && "Animator created without an engine: create a horde::Engine first");
    _system = &_engine->Service<AnimationSystem>();
    _system->Register(*this);
    _controller.SetStateListener(this);
    _controller.SetEventSink(
        [this](std::string_view message, const AnimEventArg& arg) { sceneObject().SendMessage(message, arg.value); });
}

Animator::Animator(std::shared_ptr<const AnimationControllerAsset> asset) : Animator() {
    _controller.SetAsset(std::move(asset));
}

Animator::~Animator() { _system->Unregister(*this); }

void Animator::Awake() {
    assert(&engine() == _engine &&
           "Animator added to an object of another engine than the current one: add it while "
           "its own engine is current");
}

void Animator::OnEnable() {
    if (_system->_inStage) _enabledDuringStage = _system->_stage;
}

void Animator::OnStateEnter(const StateInfo& state, int layer) {
    // Behaviours added from a notification hear the next one, not this one.
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) _behaviours[i]->OnStateEnter(*this, state, layer);
}

void Animator::OnStateExit(const StateInfo& state, int layer) {
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) _behaviours[i]->OnStateExit(*this, state, layer);
}

}  // namespace horde
