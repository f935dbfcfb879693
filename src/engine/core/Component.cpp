/*
 * Keeps a component's live state and forwards its routines to the engine. Whether it is live
 * follows from its own switch, its object's activity and its lifetime; SetLive turns a change of
 * that into OnEnable or OnDisable, and going live before Start has run queues it.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace horde {

Component::~Component() = default;

Transform& Component::transform() const { return _object->transform(); }
Engine& Component::engine() const { return _object->engine(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy() && !_lifetime.ended();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake has run only the flag changes; Engine::Awaken reads it afterwards.
    if (_awoken) SetLive(isActiveAndEnabled());
}

void Component::SetLive(bool live) {
    if (live == _live) return;
    _live = live;
    if (live) {
        OnEnable();
        // A component switched off and on again before its Start keeps its one queue entry.
        if (!_started && !_startQueued) engine().QueueStart(this);
    } else {
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Routine not started: the component on '" + _object->name() + "' is inactive.");
        return 0;
    }
    return engine().routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

void Component::RegisterMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    _messageHandlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandleMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // Handlers registered under the same name all run, in the order of registration.
    for (auto& [n, fn] : _messageHandlers) {
        if (n == name) {
            fn(arg);
            handled = true;
        }
    }
    return handled;
}

}  // namespace horde
