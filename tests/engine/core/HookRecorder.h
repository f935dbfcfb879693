#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineService.h"
#include "engine/core/Routine.h"

namespace horde {

/// What the recorders below saw, in call order: "A.Awake", "stage:Update", ... Declare it before
/// the Engine: the engine's teardown still runs OnDisable and OnDestroy, which write to it.
using HookLog = std::vector<std::string>;

/// A component that writes every hook it receives to a shared log as "<name>.<Hook>", and runs an
/// optional action after noting it, so a test can make one hook create, destroy or deactivate.
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder(HookLog& log, std::string name) : _log(&log), _name(std::move(name)) {}

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    /// Writes "<name>.<what>".
    void Note(const std::string& what) { _log->push_back(_name + "." + what); }
    const std::string& name() const { return _name; }

    /// Notes `what` after `frames` NextFrame waits (0 notes it at once).
    Routine IENoteAfterFrames(int frames, std::string what) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Note(what);
    }

    using Component::RegisterMessage;

    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

private:
    void Hook(const char* hook, const Action& action) {
        Note(hook);
        if (action) action(*this);
    }

    HookLog* _log;
    std::string _name;
};

inline const char* StageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::Input: return "Input";
        case FrameStage::Start: return "Start";
        case FrameStage::Update: return "Update";
        case FrameStage::Routines: return "Routines";
        case FrameStage::Animation: return "Animation";
        case FrameStage::Tweens: return "Tweens";
        case FrameStage::Navigation: return "Navigation";
        case FrameStage::Physics: return "Physics";
        case FrameStage::LateUpdate: return "LateUpdate";
        case FrameStage::Render: return "Render";
        case FrameStage::EndOfFrame: return "EndOfFrame";
    }
    return "?";
}

/// An engine service that logs every stage it is called at as "stage:<Stage>" (once `log` is set).
class StageRecorder : public EngineService {
public:
    void OnStage(FrameStage stage, float) override {
        if (log) log->push_back(std::string("stage:") + StageName(stage));
    }
    HookLog* log = nullptr;
};

/// Runs one frame and returns what was logged during it alone.
inline HookLog StepAndTake(Engine& engine, HookLog& log) {
    log.clear();
    engine.Step(1.f / 60.f);
    return log;
}

inline Recorder& AddRecorded(Engine& engine, HookLog& log, const std::string& name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent).AddComponent<Recorder>(log, name);
}

}  // namespace horde
