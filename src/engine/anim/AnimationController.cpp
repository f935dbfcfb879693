/*
 * Runs a shared, read-only state machine asset: each layer holds a current state and a time
 * counted in clip lengths. Setters and Play only record a parameter value or a pending state;
 * Advance then takes each layer through the pending switch, the time step, the events and at most
 * one transition. The listener and event sink are called in the middle of that walk and may call
 * back in, so Check runs after each call and tells the walk whether to go on. Parameters of every
 * type share one float array, indexed as in the asset.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace horde {

using Asset = AnimationControllerAsset;

AnimationController::AnimationController(std::shared_ptr<const AnimationControllerAsset> asset) {
    SetAsset(std::move(asset));
}

// Setting the asset already in use changes nothing, so playback goes on; Rebind is the way to
// restart it. A null asset empties the controller.
void AnimationController::SetAsset(std::shared_ptr<const AnimationControllerAsset> asset) {
    if (asset == _asset) return;
    _asset = std::move(asset);
    Bind();
}

void AnimationController::Rebind() {
    if (_asset) Bind();
}

// Raising the epoch tells a walk in progress that its layer references and indices are stale.
// Parameters return to their defaults, and each layer gets its default state as pending, to be
// entered by the next Advance. Bind itself sends no OnStateExit for the states it drops.
void AnimationController::Bind() {
    ++_epoch;
    if (!_asset) {
        _values.clear();
        _layers.clear();
        return;
    }
    const auto& params = _asset->parameters();
    _values.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) _values[i] = params[i].defaultValue;
    _layers.assign(_asset->layers().size(), LayerState{});
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].pending = _asset->layers()[i].defaultState;
    }
}

// Gives -1 for a missing asset, an unknown id or a wrong type, but only the wrong type prints a
// message and asserts.
int AnimationController::ParameterIndex(AnimParamId id, AnimParamType type, const char* misuse) const {
    if (!_asset) return -1;
    const int i = _asset->FindParameter(id);
    if (i < 0) return -1;
    const AnimParamType have = _asset->parameters()[static_cast<std::size_t>(i)].type;
    // Bool readers may read triggers: a set trigger reads true.
    const bool fits = have == type || (type == AnimParamType::Bool && have == AnimParamType::Trigger);
    if (!fits) {
        std::fprintf(stderr, "Animation controller '%s': %s\n", _asset->name().c_str(), misuse);
        assert(false && "animation parameter used as the wrong type: see the message above");
    }
    return fits ? i : -1;
}

bool AnimationController::SetFloat(AnimParamId id, float value) {
    const int i = ParameterIndex(id, AnimParamType::Float,
                                 "SetFloat on a bool or trigger parameter: use SetBool/SetTrigger, "
                                 "or declare the parameter as a float");
    if (i < 0) return false;
    _values[static_cast<std::size_t>(i)] = value;
    return true;
}

bool AnimationController::SetBool(AnimParamId id, bool value) {
    const int i = ParameterIndex(id, AnimParamType::Bool,
                                 "SetBool on a float parameter: use SetFloat, or declare the "
                                 "parameter as a bool");
    if (i < 0) return false;
    // ParameterIndex accepts a trigger where a bool is asked for, which suits readers; this assert
    // holds writers to real bools.
    assert(_asset->parameters()[static_cast<std::size_t>(i)].type == AnimParamType::Bool &&
           "SetBool on a trigger parameter: use SetTrigger or ResetTrigger");
    _values[static_cast<std::size_t>(i)] = value ? 1.f : 0.f;
    return true;
}

// The trigger stays set across frames until a chosen transition uses it up, ResetTrigger clears it
// or Bind restores the defaults.
bool AnimationController::SetTrigger(AnimParamId id) {
    const int i = ParameterIndex(id, AnimParamType::Trigger,
                                 "SetTrigger on a float or bool parameter: use SetFloat/SetBool, "
                                 "or declare the parameter as a trigger");
    if (i < 0) return false;
    _values[static_cast<std::size_t>(i)] = 1.f;
    return true;
}

bool AnimationController::ResetTrigger(AnimParamId id) {
    const int i = ParameterIndex(id, AnimParamType::Trigger,
                                 "ResetTrigger on a float or bool parameter: declare the "
                                 "parameter as a trigger");
    if (i < 0) return false;
    _values[static_cast<std::size_t>(i)] = 0.f;
    return true;
}

float AnimationController::GetFloat(AnimParamId id) const {
    const int i = ParameterIndex(id, AnimParamType::Float, "GetFloat on a bool or trigger parameter: use GetBool");
    return i < 0 ? 0.f : _values[static_cast<std::size_t>(i)];
}

bool AnimationController::GetBool(AnimParamId id) const {
    const int i = ParameterIndex(id, AnimParamType::Bool, "GetBool on a float parameter: use GetFloat");
    return i >= 0 && _values[static_cast<std::size_t>(i)] != 0.f;
}

// Nothing is entered here: the last Play before the next Advance wins, and naming the current
// state restarts it. FindState has to answer a bad layer with a negative value, because the layer
// indexes _layers right after.
bool AnimationController::Play(std::string_view stateName, int layer) {
    if (!_asset) return false;
    const int state = _asset->FindState(layer, stateName);
    if (state < 0) return false;
    _layers[static_cast<std::size_t>(layer)].pending = state;
    return true;
}

int AnimationController::layerCount() const { return static_cast<int>(_layers.size()); }

StateInfo AnimationController::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    // A pending state is reported as if already entered at time 0, so a caller sees the result of
    // Play before its callbacks have run.
    if (ls.pending >= 0) return Info(static_cast<std::size_t>(layer), ls.pending, 0.0);
    return Info(static_cast<std::size_t>(layer), ls.current, ls.time);
}

StateInfo AnimationController::Info(std::size_t layer, int state, double time) const {
    if (state < 0) return {};
    const Asset::State& s = _asset->layers()[layer].states[static_cast<std::size_t>(state)];
    StateInfo info;
    info.name = s.name;
    info.clipName = s.clipName;
    info.mark = s.mark;
    info.index = state;
    info.clipLength = s.clipLength;
    // The time is not wrapped: 2.25 in a looping state means a quarter of the way through the
    // third loop.
    info.normalizedTime = static_cast<float>(time);
    info.loop = s.loop;
    return info;
}

void AnimationController::Advance(float dt) {
    assert(!_advancing &&
           "AnimationController::Advance called from one of its own callbacks: set parameters "
           "or Play there, and let the next frame advance");
    assert(dt >= 0.f && "AnimationController::Advance needs a frame time of 0 or more");
    if (!_asset) return;
    // A callback may swap the asset; keep this one alive until the walk has unwound.
    const std::shared_ptr<const Asset> asset = _asset;
    // Taken before any callback can run, so a Bind during the walk shows up as a difference in
    // Check.
    const std::uint32_t epoch = _epoch;
    _advancing = true;
    for (std::size_t layer = 0; layer < asset->layers().size(); ++layer) {
        // StopLayer ends only the layer that returned it; the layers after it still advance this
        // frame.
        if (AdvanceLayer(*asset, layer, dt, epoch) == Flow::StopAll) break;
    }
    _advancing = false;
}

// The epoch is compared first because a rebind may have left fewer layers, and the index is only
// good while the epoch matches.
AnimationController::Flow AnimationController::Check(std::size_t layer, std::uint32_t epoch) const {
    if (_epoch != epoch) return Flow::StopAll;
    if (_layers[layer].pending >= 0) return Flow::StopLayer;
    return Flow::Go;
}

AnimationController::Flow AnimationController::AdvanceLayer(const Asset& asset, std::size_t layer, float dt,
                                                            std::uint32_t epoch) {
    // This reference lasts only until a Bind replaces the layers, which is why any result other
    // than Go returns at once.
    LayerState& ls = _layers[layer];
    if (ls.pending >= 0) {
        const int target = ls.pending;
        // Cleared before the callbacks, so that a pending state found by Check can only come from
        // a new Play. If the exit listener makes one, this target is dropped and the new state is
        // entered on the next Advance.
        ls.pending = -1;
        if (ls.current >= 0) {
            if (Flow f = Exit(layer, epoch); f != Flow::Go) return f;
        }
        if (Flow f = Enter(asset, layer, target, epoch); f != Flow::Go) return f;
    }

    const Asset::Layer& data = asset.layers()[layer];
    // The current index must be valid here. A callback that cuts a switch short can leave it at
    // -1, but only with a state pending, which the block above enters first.
    const Asset::State& state = data.states[static_cast<std::size_t>(ls.current)];
    float speed = state.speed;
    if (state.speedParameter >= 0) {
        // A negative parameter counts as 0, so it can hold the state still but not turn it
        // backwards.
        speed *= std::max(0.f, _values[static_cast<std::size_t>(state.speedParameter)]);
    }
    const double t0 = ls.time;
    // Seconds become clip lengths: a dt of 0.5 at speed 2 on a clip of length 4 adds 0.25.
    const double t1 = t0 + double(dt) * double(speed) / double(state.clipLength);
    // Stored before the events fire, so a callback that asks for currentState sees the new time.
    ls.time = t1;
    if (t1 > t0) {
        if (Flow f = FireEvents(state, layer, t0, t1, epoch); f != Flow::Go) return f;
    }

    const Asset::Transition* chosen = nullptr;
    // Any-state transitions come before the state's own, and within each list the first eligible
    // one wins, so asset order is priority.
    for (const Asset::Transition& t : data.anyStateTransitions) {
        if (t.to == ls.current && !t.canTransitionToSelf) continue;
        if (Eligible(t, state, t0, t1)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const Asset::Transition& t : state.transitions) {
            if (Eligible(t, state, t0, t1)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return Flow::Go;

    // Only the chosen transition's triggers are used up. This comes before Exit and Enter so that
    // a trigger set again by their callbacks survives for a later frame.
    for (const Asset::Condition& c : chosen->conditions) {
        if (c.op == AnimConditionOp::Trigger) _values[static_cast<std::size_t>(c.parameter)] = 0.f;
    }
    if (Flow f = Exit(layer, epoch); f != Flow::Go) return f;
    // The new state starts at 0; time left over from the old state is not carried into it.
    return Enter(asset, layer, chosen->to, epoch);
}

AnimationController::Flow AnimationController::Exit(std::size_t layer, std::uint32_t epoch) {
    LayerState& ls = _layers[layer];
    // Copied before the reset below, so the listener receives the time at which the state was
    // left.
    const StateInfo info = Info(layer, ls.current, ls.time);
    // Cleared before the call, so a Play from the listener never exits this state twice.
    ls.current = -1;
    ls.time = 0.0;
    if (_listener) {
        _listener->OnStateExit(info, static_cast<int>(layer));
        return Check(layer, epoch);
    }
    return Flow::Go;
}

AnimationController::Flow AnimationController::Enter(const Asset& asset, std::size_t layer, int state,
                                                     std::uint32_t epoch) {
    LayerState& ls = _layers[layer];
    ls.current = state;
    ls.time = 0.0;
    if (_listener) {
        _listener->OnStateEnter(Info(layer, state, 0.0), static_cast<int>(layer));
        if (Flow f = Check(layer, epoch); f != Flow::Go) return f;
    }
    if (!_eventSink) return Flow::Go;
    // Events at the very start would never lie inside a later (old, new] span: fire them here.
    const Asset::State& s = asset.layers()[layer].states[static_cast<std::size_t>(state)];
    for (const Asset::Event& e : s.events) {
        // Stopping at the first later event relies on the events being sorted by time, as do the
        // loops in FireEvents.
        if (e.normalizedTime > 0.0) break;
        _eventSink(e.message, e.arg);
        if (Flow f = Check(layer, epoch); f != Flow::Go) return f;
    }
    return Flow::Go;
}

AnimationController::Flow AnimationController::FireEvents(const Asset::State& state, std::size_t layer, double t0,
                                                          double t1, std::uint32_t epoch) {
    if (!_eventSink || state.events.empty()) return Flow::Go;
    // Without looping, time keeps growing past 1 and each event is passed once: a step from 0.9 to
    // 1.3 fires an event at 1.0 but not one at 0.1.
    if (!state.loop) {
        for (const Asset::Event& e : state.events) {
            if (e.normalizedTime > t1) break;
            if (e.normalizedTime <= t0) continue;
            _eventSink(e.message, e.arg);
            if (Flow f = Check(layer, epoch); f != Flow::Go) return f;
        }
        return Flow::Go;
    }
    // Loop k covers [k, k + 1]; an event at 1 of loop k and one at 0 of loop k + 1 share a
    // point and fire in that order.
    const double firstLoop = std::floor(t0);
    // For a step from 0.8 to 2.1 with events at 0 and 0.5, k runs from 0 to 2 and the events fire
    // at 1.0, 1.5 and 2.0.
    const double lastLoop = std::floor(t1);
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        for (const Asset::Event& e : state.events) {
            const double at = k + e.normalizedTime;
            if (at > t1) break;
            if (at <= t0) continue;
            _eventSink(e.message, e.arg);
            if (Flow f = Check(layer, epoch); f != Flow::Go) return f;
        }
    }
    return Flow::Go;
}

bool AnimationController::Eligible(const Asset::Transition& t, const Asset::State& from, double t0, double t1) const {
    if (t.hasExitTime()) {
        bool reached;
        // With exit time 0.75, a step from 0.7 to 1.1 ends at fraction 0.1, outside the tail, yet
        // floor(0.35) = 0 exceeds floor(-0.05) = -1, so the exit still counts as reached.
        if (from.loop && t.exitTime < 1.0) {
            // Within the tail of the current loop, or a step that jumped over a whole tail.
            reached = t1 - std::floor(t1) >= t.exitTime || std::floor(t1 - t.exitTime) > std::floor(t0 - t.exitTime);
        } else {
            // Compared with the total time: an exit time of 2.5 on a looping state waits for two
            // and a half loops.
            reached = t1 >= t.exitTime;
        }
        if (!reached) return false;
    }
    // All conditions must hold, and an empty list passes. Triggers are only read here, so a
    // transition that fails leaves them set.
    for (const Asset::Condition& c : t.conditions) {
        const float v = _values[static_cast<std::size_t>(c.parameter)];
        switch (c.op) {
            case AnimConditionOp::Greater:
                // Both comparisons are strict: a value equal to the threshold passes neither
                // Greater nor Less, and the negated form makes NaN fail too.
                if (!(v > c.threshold)) return false;
                break;
            case AnimConditionOp::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimConditionOp::IfTrue:
            case AnimConditionOp::Trigger:
                if (v == 0.f) return false;
                break;
            case AnimConditionOp::IfFalse:
                if (v != 0.f) return false;
                break;
        }
    }
    return true;
}

}  // namespace horde
