#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MessageArg.h"

namespace horde {

/// A parameter name reduced to a 32-bit FNV-1a hash, so per-frame code can set "CurrentVelocity"
/// without touching strings: `static constexpr AnimParamId CurrentVelocity{"CurrentVelocity"};`.
/// The builder rejects two names of one controller that hash alike.
struct AnimParamId {
    std::uint32_t hash = 0;

    constexpr AnimParamId() = default;
    constexpr explicit AnimParamId(std::string_view name) : hash(Hash(name)) {}

    static constexpr std::uint32_t Hash(std::string_view text) {
        std::uint32_t h = 2166136261u;
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return h;
    }
    constexpr bool operator==(const AnimParamId&) const = default;
};

/// The mark of a state that carries none. Marks are the game's own numbers; the engine only
/// passes them on.
inline constexpr int AnimNoMark = -1;

enum class AnimParamType : std::uint8_t { Float, Bool, Trigger };

enum class AnimConditionOp : std::uint8_t {
    Greater,  ///< float strictly above the threshold
    Less,     ///< float strictly below the threshold
    IfTrue,   ///< bool set
    IfFalse,  ///< bool clear
    Trigger,  ///< trigger set; the transition that uses it clears it
};

/// The optional argument a clip event carries: nothing, a float, an int or a string. It is kept
/// as the message argument itself, so firing an event copies nothing.
struct AnimEventArg {
    MessageArg value;

    static AnimEventArg Float(float v) { return {MessageArg(v)}; }
    static AnimEventArg Int(int v) { return {MessageArg(v)}; }
    static AnimEventArg String(std::string v) { return {MessageArg(std::move(v))}; }

    /// Each reads 0 / empty when the event carries another kind of argument.
    float floatParameter() const {
        const float* v = std::get_if<float>(&value);
        return v ? *v : 0.f;
    }
    int intParameter() const {
        const int* v = std::get_if<int>(&value);
        return v ? *v : 0;
    }
    std::string_view stringParameter() const {
        const std::string* v = std::get_if<std::string>(&value);
        return v ? std::string_view(*v) : std::string_view();
    }
};

/// An animation state machine as data: parameters, layers of states, transitions and clip
/// events. Immutable once built and shared by every controller that plays it; make one with
/// `AnimationControllerBuilder`.
class AnimationControllerAsset {
public:
    struct Parameter {
        std::string name;
        AnimParamId id;
        AnimParamType type = AnimParamType::Float;
        float defaultValue = 0.f;  ///< bools and triggers: 0 or 1
    };
    struct Condition {
        int parameter = -1;  ///< index into parameters()
        AnimConditionOp op = AnimConditionOp::IfTrue;
        float threshold = 0.f;
    };
    struct Transition {
        int to = -1;                       ///< state index within the layer
        double exitTime = -1.0;            ///< normalized; negative when the transition has none
        bool canTransitionToSelf = false;  ///< any-state transitions only
        std::vector<Condition> conditions;

        bool hasExitTime() const { return exitTime >= 0.0; }
    };
    struct Event {
        double normalizedTime = 0.0;  ///< 0..1 within one play of the clip
        std::string message;
        AnimEventArg arg;
    };
    struct State {
        std::string name;
        std::uint32_t nameHash = 0;
        std::string clipName;
        float clipLength = 1.f;  ///< seconds at speed 1
        bool loop = false;
        float speed = 1.f;
        int speedParameter = -1;  ///< float parameter that multiplies `speed`; -1 for none
        int mark = AnimNoMark;
        std::vector<Event> events;  ///< sorted by time; equal times keep their written order
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        float weight = 1.f;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;  ///< tried before the current state's own
    };

    const std::string& name() const { return _name; }
    const std::vector<Parameter>& parameters() const { return _parameters; }
    const std::vector<Layer>& layers() const { return _layers; }

    /// Index into parameters(), or -1. A short linear scan over packed hashes: controllers hold
    /// a dozen parameters, and this runs for every setter call.
    int FindParameter(AnimParamId id) const {
        for (std::size_t i = 0; i < _parameterHashes.size(); ++i) {
            if (_parameterHashes[i] == id.hash) return static_cast<int>(i);
        }
        return -1;
    }
    /// State index within `layer`, or -1 (also for a layer that does not exist).
    int FindState(int layer, std::string_view stateName) const;

private:
    friend class AnimationControllerBuilder;
    AnimationControllerAsset() = default;

    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<std::uint32_t> _parameterHashes;
    std::vector<Layer> _layers;
};

}  // namespace horde
