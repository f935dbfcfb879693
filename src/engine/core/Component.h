#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Routine.h"

namespace horde {

class SceneObject;
class Transform;
class Engine;

/// A behaviour attached to a scene object. The engine calls its hooks: `Awake` at creation (inside
/// instantiation, once the whole template is built), `OnEnable`/`OnDisable` as it becomes active
/// and enabled or stops being so, `Start` before its first frame, `Update` and `LateUpdate` each
/// frame, `OnDestroy` at the end of the frame it was destroyed in.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;
    Engine& engine() const;
    const Lifetime& lifetime() const { return _lifetime; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Runs `routine` at once up to its first wait; the component owns it from then on.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    /// Registers the handler of a message sent by name to this component's object.
    void RegisterMessage(std::string name, std::function<void(const MessageArg&)> handler);

private:
    friend class SceneObject;
    friend class Engine;

    bool HandleMessage(std::string_view name, const MessageArg& arg);
    void SetLive(bool live);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> _messageHandlers;
    Lifetime _lifetime;
};

}  // namespace horde
