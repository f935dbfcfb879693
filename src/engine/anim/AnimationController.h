#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationControllerAsset.h"

namespace horde {

/// What enter and exit notifications say about a state. The views point into the asset, so they
/// are valid while the asset lives; copy them to keep them longer.
struct StateInfo {
    std::string_view name;
    std::string_view clipName;
    int mark = AnimNoMark;
    int index = -1;              ///< within its layer; -1 when there is no state (no asset, no such layer)
    float clipLength = 0.f;      ///< seconds at speed 1
    float normalizedTime = 0.f;  ///< 1 per play of the clip; keeps growing past 1
    bool loop = false;

    bool marked() const { return mark != AnimNoMark; }
    bool valid() const { return index >= 0; }
};

/// Hears states being entered and left. Exit always comes before the next state's enter.
class AnimStateListener {
public:
    virtual void OnStateEnter(const StateInfo& state, int layer) = 0;
    virtual void OnStateExit(const StateInfo& state, int layer) = 0;

protected:
    ~AnimStateListener() = default;
};

/// Plays one AnimationControllerAsset: parameter values, the state and time of every layer,
/// transitions, clip events and state notifications. Knows nothing of scene objects; the
/// Animator component wraps it.
///
/// Everything that happens, happens inside Advance, in a fixed order (see the end of this
/// header), so a headless run fires exactly the same events as a windowed one.
class AnimationController {
public:
    using EventSink = std::function<void(std::string_view message, const AnimEventArg& arg)>;

    AnimationController() = default;
    explicit AnimationController(std::shared_ptr<const AnimationControllerAsset> asset);
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;

    /// Starts afresh on `asset`: its parameter defaults, every layer's default state pending.
    /// Giving the asset already played changes nothing; Rebind restarts it.
    void SetAsset(std::shared_ptr<const AnimationControllerAsset> asset);
    const std::shared_ptr<const AnimationControllerAsset>& asset() const { return _asset; }
    /// Parameters back to their defaults and every layer back to its default state at time 0.
    /// The states left are not notified; the default states' enter comes at the next Advance.
    void Rebind();

    /// Setters return false (and change nothing) when the asset has no such parameter, which is
    /// how shared code drives controllers that lack one. Using a parameter as the wrong type is
    /// a programmer error.
    bool SetFloat(AnimParamId id, float value);
    bool SetFloat(std::string_view name, float value) { return SetFloat(AnimParamId(name), value); }
    bool SetBool(AnimParamId id, bool value);
    bool SetBool(std::string_view name, bool value) { return SetBool(AnimParamId(name), value); }
    /// A trigger stays set until a transition that tests it fires.
    bool SetTrigger(AnimParamId id);
    bool SetTrigger(std::string_view name) { return SetTrigger(AnimParamId(name)); }
    bool ResetTrigger(AnimParamId id);
    bool ResetTrigger(std::string_view name) { return ResetTrigger(AnimParamId(name)); }
    /// Unknown parameters read 0 / false.
    float GetFloat(AnimParamId id) const;
    float GetFloat(std::string_view name) const { return GetFloat(AnimParamId(name)); }
    bool GetBool(AnimParamId id) const;
    bool GetBool(std::string_view name) const { return GetBool(AnimParamId(name)); }
    bool HasParameter(AnimParamId id) const { return _asset && _asset->FindParameter(id) >= 0; }

    /// Jumps to `stateName` at time 0 at the next Advance, which first notifies the exit of the
    /// state being left (if one was entered) and then the enter. Playing the current state
    /// restarts it. Returns false for an unknown layer or state.
    bool Play(std::string_view stateName, int layer = 0);

    /// Moves every layer by `dt` seconds (0 or more), in layer order. See the end of this header.
    void Advance(float dt);

    int layerCount() const;
    /// The state a layer is in, or the one it will enter at the next Advance (at time 0).
    StateInfo currentState(int layer = 0) const;

    void SetEventSink(EventSink sink) { _eventSink = std::move(sink); }
    void SetStateListener(AnimStateListener* listener) { _listener = listener; }

private:
    struct LayerState {
        int current = -1;   ///< entered and notified; -1 before the first enter
        int pending = -1;   ///< to enter at the next Advance; -1 for none
        double time = 0.0;  ///< normalized time of `current`; double so long loops stay exact
    };
    enum class Flow { Go, StopLayer, StopAll };

    void Bind();
    int ParameterIndex(AnimParamId id, AnimParamType type, const char* misuse) const;
    StateInfo Info(std::size_t layer, int state, double time) const;
    Flow Check(std::size_t layer, std::uint32_t epoch) const;
    Flow AdvanceLayer(const AnimationControllerAsset& asset, std::size_t layer, float dt, std::uint32_t epoch);
    Flow Exit(std::size_t layer, std::uint32_t epoch);
    Flow Enter(const AnimationControllerAsset& asset, std::size_t layer, int state, std::uint32_t epoch);
    Flow FireEvents(const AnimationControllerAsset::State& state, std::size_t layer, double t0, double t1,
                    std::uint32_t epoch);
    bool Eligible(const AnimationControllerAsset::Transition& t, const AnimationControllerAsset::State& from, double t0,
                  double t1) const;

    std::shared_ptr<const AnimationControllerAsset> _asset;
    std::vector<float> _values;  ///< by parameter index; bools and triggers are 0 or 1
    std::vector<LayerState> _layers;
    std::uint32_t _epoch = 0;  ///< bumped by Rebind/SetAsset so Advance notices from callbacks
    bool _advancing = false;
    EventSink _eventSink;
    AnimStateListener* _listener = nullptr;
};

}  // namespace horde

// One Advance(dt), for each layer in index order:
//  1. A pending state (the default after binding, or a Play request) is entered: exit of the
//     state left, if any; enter of the new one at time 0; its events at exactly time 0.
//  2. Time moves by dt × speed × speed parameter / clip length. Events whose time lies in the
//     half-open span (old, new] fire in time order; a looping state fires them on every loop
//     crossed, so consecutive advances never fire one twice nor skip one. A clip that does not
//     loop fires nothing past its end, while its normalized time keeps growing.
//  3. At most one transition fires: any-state transitions first, then the state's own, each in
//     written order. The state switches at once: exit, enter at time 0, events at time 0. The
//     new state's time starts moving at the next Advance.
// With dt = 0 time stands still but pending states are entered and conditions are tested.
// A callback may set parameters (later steps see them) or call Play (this layer stops until the
// next Advance, which performs it), Rebind or SetAsset (this Advance stops there).
