#include "engine/anim/AnimationSystem.h"

#include <cassert>

#include "engine/anim/Animator.h"

namespace horde {

void AnimationSystem::OnStage(FrameStage stage, float dt) {
    if (stage != FrameStage::Animation) return;
    if (_holes > 0) Compact();
    ++_stage;
    _inStage = true;
    // Callbacks may create Animators (appended, so past `count`) or destroy them (slots go null);
    // indexing by position stays valid either way.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (!a || !a->isActiveAndEnabled() || a->_enabledDuringStage == _stage) continue;
        a->_controller.Advance(dt);
    }
    _inStage = false;
}

void AnimationSystem::Register(Animator& animator) {
    animator._slot = _animators.size();
    _animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    assert(animator._slot < _animators.size() && _animators[animator._slot] == &animator &&
           "Animator unregistered from an AnimationSystem that does not hold it");
    _animators[animator._slot] = nullptr;
    ++_holes;  // closed at the next stage, never in the middle of the walk
}

void AnimationSystem::Compact() {
    std::size_t kept = 0;
    for (Animator* a : _animators) {
        if (!a) continue;
        a->_slot = kept;
        _animators[kept++] = a;
    }
    _animators.resize(kept);
    _holes = 0;
}

}  // namespace horde
