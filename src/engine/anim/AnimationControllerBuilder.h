#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/core/Result.h"

namespace horde {

/// Writes an animation controller in code. States and transitions refer to each other by name
/// and are resolved by Build, so they can be written in any order:
///
///     AnimationControllerBuilder b("Minion");
///     b.Float("HP", 100.f).Float("CurrentVelocity").Bool("HasRisen");
///     b.Layer("Base");
///     b.State("Rise", "rise", 2.4f).Mark(CreatureState::Rise);
///     b.State("Stand", "idle", 1.f).Loop().Mark(CreatureState::Stand);
///     b.State("Move", "walk", 0.8f).Loop().SpeedParameter("AnimSpeedMove");
///     b.Transition("Rise", "Stand").IfTrue("HasRisen");
///     b.Transition("Stand", "Move").IfGreater("CurrentVelocity", 0.1f);
///     b.AnyStateTransition("Die").IfLess("HP", 0.01f);
///     std::shared_ptr<const AnimationControllerAsset> asset = b.Build();
///
/// The first state of a layer is its default unless DefaultState names another.
class AnimationControllerBuilder {
public:
    class StateRef {
    public:
        StateRef& Loop(bool loop = true);
        StateRef& Speed(float speed);
        /// The state plays at Speed × this float parameter (negative values play as 0).
        StateRef& SpeedParameter(std::string parameterName);
        StateRef& Mark(int mark);
        template <typename E>
        requires std::is_enum_v<E> StateRef& Mark(E mark) { return Mark(static_cast<int>(mark)); }
        /// An event at a normalized time of the clip, 0 (its first frame) to 1 (its end).
        StateRef& Event(float normalizedTime, std::string message, AnimEventArg arg = {});
        StateRef& EventAtSeconds(float seconds, std::string message, AnimEventArg arg = {});

    private:
        friend class AnimationControllerBuilder;
        StateRef(AnimationControllerBuilder& b, std::size_t layer, std::size_t state)
            : _builder(&b), _layer(layer), _state(state) {}
        AnimationControllerBuilder* _builder;
        std::size_t _layer;
        std::size_t _state;
    };

    class TransitionRef {
    public:
        TransitionRef& IfGreater(std::string floatParameter, float threshold);
        TransitionRef& IfLess(std::string floatParameter, float threshold);
        TransitionRef& IfTrue(std::string boolParameter);
        TransitionRef& IfFalse(std::string boolParameter);
        TransitionRef& IfTrigger(std::string triggerParameter);
        /// Normalized time of the source state from which the transition may fire. Below 1 on a
        /// looping state it applies to every loop; otherwise it is reached once.
        TransitionRef& ExitTime(float normalizedTime);
        /// Any-state transitions skip the state they lead to unless this is set.
        TransitionRef& CanTransitionToSelf(bool allow = true);

    private:
        friend class AnimationControllerBuilder;
        TransitionRef(AnimationControllerBuilder& b, std::size_t layer, std::size_t transition)
            : _builder(&b), _layer(layer), _transition(transition) {}
        AnimationControllerBuilder* _builder;
        std::size_t _layer;
        std::size_t _transition;
    };

    explicit AnimationControllerBuilder(std::string controllerName);

    AnimationControllerBuilder& Float(std::string name, float defaultValue = 0.f);
    AnimationControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimationControllerBuilder& Trigger(std::string name);

    /// Starts a layer; states and transitions written after it belong to it. A State written
    /// before any layer opens one named "Base".
    AnimationControllerBuilder& Layer(std::string name, float weight = 1.f);
    AnimationControllerBuilder& DefaultState(std::string stateName);

    StateRef State(std::string name, std::string clipName, float clipLengthSeconds);
    TransitionRef Transition(std::string fromState, std::string toState);
    TransitionRef AnyStateTransition(std::string toState);

    /// Checks every name and number; the error says what to fix.
    Result<std::shared_ptr<const AnimationControllerAsset>> TryBuild() const;
    /// TryBuild for controllers written in code, where a mistake is the programmer's.
    std::shared_ptr<const AnimationControllerAsset> Build() const;

    /// The same controller as JSON text (see the end of this header for its shape).
    static Result<std::shared_ptr<const AnimationControllerAsset>> FromJson(std::string_view text);

private:
    struct DraftEvent {
        float time = 0.f;
        bool inSeconds = false;
        std::string message;
        AnimEventArg arg;
    };
    struct DraftState {
        std::string name;
        std::string clipName;
        float clipLength = 1.f;
        bool loop = false;
        float speed = 1.f;
        std::string speedParameter;
        int mark = AnimNoMark;
        std::vector<DraftEvent> events;
    };
    struct DraftCondition {
        std::string parameter;
        AnimConditionOp op = AnimConditionOp::IfTrue;
        float threshold = 0.f;
    };
    struct DraftTransition {
        bool fromAnyState = false;
        std::string from;
        std::string to;
        bool hasExitTime = false;
        float exitTime = 0.f;
        bool canTransitionToSelf = false;
        std::vector<DraftCondition> conditions;
    };
    struct DraftLayer {
        std::string name;
        float weight = 1.f;
        std::string defaultState;
        std::vector<DraftState> states;
        std::vector<DraftTransition> transitions;
    };
    struct DraftParameter {
        std::string name;
        AnimParamType type = AnimParamType::Float;
        float defaultValue = 0.f;
    };

    DraftLayer& currentLayer();
    AnimationControllerBuilder& AddParameter(std::string name, AnimParamType type, float value);
    TransitionRef AddTransition(bool anyState, std::string from, std::string to);
    DraftTransition& transition(std::size_t layer, std::size_t index) { return _layers[layer].transitions[index]; }

    std::string _name;
    std::vector<DraftParameter> _parameters;
    std::vector<DraftLayer> _layers;
};

}  // namespace horde

// JSON shape read by FromJson; keys that are left out keep the builder's defaults:
//
// { "name": "Minion",
//   "parameters": [ {"name": "HP", "type": "float", "default": 100},
//                   {"name": "HasRisen", "type": "bool"}, {"name": "Roar", "type": "trigger"} ],
//   "layers": [ { "name": "Base", "weight": 1, "defaultState": "Rise",
//       "states": [ {"name": "Rise", "clip": "rise", "length": 2.4, "loop": false, "speed": 1,
//                    "speedParameter": "AnimSpeedMove", "mark": 6,
//                    "events": [ {"time": 0.5, "message": "SendEventToTarget",
//                                 "string": "OnBiteStart"},
//                                {"seconds": 1.2, "message": "Footstep", "int": 2} ] } ],
//       "transitions": [ {"from": "Rise", "to": "Stand", "exitTime": 1,
//                         "conditions": [ {"parameter": "HasRisen", "op": "true"} ]},
//                        {"anyState": true, "to": "Die", "canTransitionToSelf": false,
//                         "conditions": [ {"parameter": "HP", "op": "less", "threshold": 0.01} ]}
//       ] } ] }
//
// Condition ops: "greater", "less", "true", "false", "trigger". An event gives "time"
// (normalized) or "seconds", and at most one argument: "float", "int" or "string".
