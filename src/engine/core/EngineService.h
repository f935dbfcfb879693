#pragma once

namespace horde {

/// The fixed order of one frame. Services hook the stages they own.
enum class FrameStage {
    Input,      // input poll and UI pointer dispatch
    Start,      // Start of components before their first frame
    Update,     // Update of every active component, in creation order
    Routines,   // routines whose wait is over
    Animation,  // animation controllers: clip events, state enter and exit
    Tweens,
    Navigation,  // crowd agents
    Physics,
    LateUpdate,
    Render,
    EndOfFrame,  // deferred destruction
};

/// A subsystem of the engine context (navigation, animation, physics, audio, UI, renderer...).
/// The engine creates it on first use through `Engine::Service<T>()` and calls it at every stage.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// `dt` is the scaled frame time, except at the Input and Render stages where it is real time.
    virtual void OnStage(FrameStage stage, float dt) = 0;
};

}  // namespace horde
