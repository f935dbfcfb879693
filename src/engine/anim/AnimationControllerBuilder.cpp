/*
 * Collects an animation controller as loose drafts, from chained calls or from JSON text, then
 * checks them and converts them into an immutable asset. Drafts refer to states and parameters by
 * name, and the names become indices only in TryBuild, so a transition may be written before the
 * states it joins. Calls that add states, transitions or a default state work on the layer added
 * last, which makes call order matter there. FromJson replays its input through the same calls and
 * ends in TryBuild; Build uses TryBuild too, but aborts the process on an error.
 */
#include "engine/anim/AnimationControllerBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

namespace horde {

namespace {

using Asset = AnimationControllerAsset;
using AssetResult = Result<std::shared_ptr<const AnimationControllerAsset>>;

std::string Quote(std::string_view s) {
    std::string q = "'";
    q += s;
    q += "'";
    return q;
}

const char* TypeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Float: return "float";
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Trigger: return "trigger";
    }
    return "?";
}

// The parameter type a condition's operator demands. TryBuild compares it with the declared type,
// so IfGreater on a bool is reported while building.
AnimParamType TypeFor(AnimConditionOp op) {
    switch (op) {
        case AnimConditionOp::Greater:
        case AnimConditionOp::Less: return AnimParamType::Float;
        case AnimConditionOp::IfTrue:
        case AnimConditionOp::IfFalse: return AnimParamType::Bool;
        case AnimConditionOp::Trigger: return AnimParamType::Trigger;
    }
    return AnimParamType::Float;
}

}  // namespace

// --- StateRef ---------------------------------------------------------------------------------

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::Loop(bool loop) {
    // A StateRef holds the builder and two indices, and looks the draft up on every call. A
    // pointer to the draft would dangle once a later State or Layer call made a vector grow. The
    // builder has to outlive the ref.
    _builder->_layers[_layer].states[_state].loop = loop;
    return *this;
}

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::Speed(float speed) {
    _builder->_layers[_layer].states[_state].speed = speed;
    return *this;
}

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::SpeedParameter(std::string parameterName) {
    // Kept as a name and not looked up yet, so the parameter may be declared after the state. An
    // empty name leaves the state without one.
    _builder->_layers[_layer].states[_state].speedParameter = std::move(parameterName);
    return *this;
}

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::Mark(int mark) {
    _builder->_layers[_layer].states[_state].mark = mark;
    return *this;
}

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::Event(float normalizedTime,
                                                                                  std::string message,
                                                                                  AnimEventArg arg) {
    // The false says the time is normalized already: 0.5 is halfway through the clip, whatever its
    // length.
    _builder->_layers[_layer].states[_state].events.push_back(
        {normalizedTime, false, std::move(message), std::move(arg)});
    return *this;
}

AnimationControllerBuilder::StateRef& AnimationControllerBuilder::StateRef::EventAtSeconds(float seconds,
                                                                                           std::string message,
                                                                                           AnimEventArg arg) {
    // Stays in seconds until TryBuild divides it by the clip length. The state's speed plays no
    // part in that.
    _builder->_layers[_layer].states[_state].events.push_back({seconds, true, std::move(message), std::move(arg)});
    return *this;
}

// --- TransitionRef ----------------------------------------------------------------------------

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::IfGreater(
    std::string floatParameter, float threshold) {
    // Conditions are appended, so a second call adds another one and does not replace the first.
    _builder->transition(_layer, _transition)
        .conditions.push_back({std::move(floatParameter), AnimConditionOp::Greater, threshold});
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::IfLess(std::string floatParameter,
                                                                                             float threshold) {
    _builder->transition(_layer, _transition)
        .conditions.push_back({std::move(floatParameter), AnimConditionOp::Less, threshold});
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::IfTrue(
    std::string boolParameter) {
    // Only the greater and less operators have a use for the threshold; here 0 just fills the
    // field.
    _builder->transition(_layer, _transition)
        .conditions.push_back({std::move(boolParameter), AnimConditionOp::IfTrue, 0.f});
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::IfFalse(
    std::string boolParameter) {
    _builder->transition(_layer, _transition)
        .conditions.push_back({std::move(boolParameter), AnimConditionOp::IfFalse, 0.f});
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::IfTrigger(
    std::string triggerParameter) {
    _builder->transition(_layer, _transition)
        .conditions.push_back({std::move(triggerParameter), AnimConditionOp::Trigger, 0.f});
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::ExitTime(float normalizedTime) {
    DraftTransition& t = _builder->transition(_layer, _transition);
    // Records that an exit time was given at all. The asset marks "none" with a negative number,
    // so without this flag a mistaken -0.5 would pass for no exit time; with it, TryBuild can
    // refuse the value.
    t.hasExitTime = true;
    t.exitTime = normalizedTime;
    return *this;
}

AnimationControllerBuilder::TransitionRef& AnimationControllerBuilder::TransitionRef::CanTransitionToSelf(bool allow) {
    _builder->transition(_layer, _transition).canTransitionToSelf = allow;
    return *this;
}

// --- Builder ----------------------------------------------------------------------------------

AnimationControllerBuilder::AnimationControllerBuilder(std::string controllerName) : _name(std::move(controllerName)) {}

AnimationControllerBuilder& AnimationControllerBuilder::AddParameter(std::string name, AnimParamType type,
                                                                     float value) {
    _parameters.push_back({std::move(name), type, value});
    return *this;
}

AnimationControllerBuilder& AnimationControllerBuilder::Float(std::string name, float defaultValue) {
    return AddParameter(std::move(name), AnimParamType::Float, defaultValue);
}

AnimationControllerBuilder& AnimationControllerBuilder::Bool(std::string name, bool defaultValue) {
    // Defaults of every type are stored as floats, so true becomes 1 and false becomes 0.
    return AddParameter(std::move(name), AnimParamType::Bool, defaultValue ? 1.f : 0.f);
}

AnimationControllerBuilder& AnimationControllerBuilder::Trigger(std::string name) {
    return AddParameter(std::move(name), AnimParamType::Trigger, 0.f);
}

AnimationControllerBuilder& AnimationControllerBuilder::Layer(std::string name, float weight) {
    DraftLayer layer;
    layer.name = std::move(name);
    layer.weight = weight;
    // From here on, new states and transitions go to this layer; earlier layers can be changed
    // only through refs already handed out. Reusing a name adds a second layer, it does not reopen
    // the first.
    _layers.push_back(std::move(layer));
    return *this;
}

AnimationControllerBuilder::DraftLayer& AnimationControllerBuilder::currentLayer() {
    // The first state, transition or default state given without a layer creates this one. The
    // returned reference holds only until another layer is added, since that can move the vector's
    // contents.
    if (_layers.empty()) Layer("Base");
    return _layers.back();
}

AnimationControllerBuilder& AnimationControllerBuilder::DefaultState(std::string stateName) {
    currentLayer().defaultState = std::move(stateName);
    return *this;
}

AnimationControllerBuilder::StateRef AnimationControllerBuilder::State(std::string name, std::string clipName,
                                                                       float clipLengthSeconds) {
    DraftLayer& layer = currentLayer();
    DraftState state;
    state.name = std::move(name);
    state.clipName = std::move(clipName);
    state.clipLength = clipLengthSeconds;
    layer.states.push_back(std::move(state));
    // Both sizes are read after the push, so size minus one is the new state's own index. For the
    // third state of the second layer the ref holds 1 and 2.
    return StateRef(*this, _layers.size() - 1, layer.states.size() - 1);
}

AnimationControllerBuilder::TransitionRef AnimationControllerBuilder::AddTransition(bool anyState, std::string from,
                                                                                    std::string to) {
    DraftLayer& layer = currentLayer();
    DraftTransition t;
    t.fromAnyState = anyState;
    t.from = std::move(from);
    t.to = std::move(to);
    // Both kinds of transition share one draft list in written order. TryBuild splits them later.
    layer.transitions.push_back(std::move(t));
    return TransitionRef(*this, _layers.size() - 1, layer.transitions.size() - 1);
}

AnimationControllerBuilder::TransitionRef AnimationControllerBuilder::Transition(std::string fromState,
                                                                                 std::string toState) {
    return AddTransition(false, std::move(fromState), std::move(toState));
}

AnimationControllerBuilder::TransitionRef AnimationControllerBuilder::AnyStateTransition(std::string toState) {
    // The source name stays empty and is never looked up; fromAnyState is what tells the two kinds
    // apart.
    return AddTransition(true, {}, std::move(toState));
}

// Copies from the drafts and leaves the builder unchanged, so it can be called again after further
// additions. It stops at the first problem and drops the half-built asset. Parameters come first
// because speed parameters and conditions look them up; within a layer, states come before the
// default state and the transitions for the same reason.
AssetResult AnimationControllerBuilder::TryBuild() const {
    // std::make_shared cannot reach the private constructor, while this class can, as a friend.
    // The pointer is non-const so the fields can be filled in, and becomes const on return.
    auto asset = std::shared_ptr<Asset>(new Asset());
    asset->_name = _name;
    const std::string where = "Animation controller " + Quote(_name) + ": ";
    // Puts the controller's name before each message, as in: Animation controller 'Hero':
    // parameter 'Speed' is declared twice; keep one.
    auto fail = [&](const std::string& what) { return AssetResult::Fail(where + what); };

    for (const DraftParameter& p : _parameters) {
        const AnimParamId id(p.name);
        if (p.name.empty()) return fail("a parameter has no name; give every parameter one");
        for (const Asset::Parameter& other : asset->_parameters) {
            // Names are compared before hashes: equal names also hash alike, so the other order
            // would report a doubled name as a clash between two different ones.
            if (other.name == p.name) {
                return fail("parameter " + Quote(p.name) + " is declared twice; keep one");
            }
            if (other.id == id) {
                return fail("parameters " + Quote(other.name) + " and " + Quote(p.name) +
                            " share a hash; rename one of them");
            }
        }
        asset->_parameters.push_back({p.name, id, p.type, p.defaultValue});
        // Must be pushed together with the parameter. FindParameter returns a position in the hash
        // list, which is then used as an index into the parameters, so both lists need the same
        // order and length.
        asset->_parameterHashes.push_back(id.hash);
    }
    auto parameterOf = [&](const std::string& name) { return asset->FindParameter(AnimParamId(name)); };

    if (_layers.empty()) return fail("it has no layer; add a layer with at least one state");
    for (const DraftLayer& draftLayer : _layers) {
        const std::string inLayer = "layer " + Quote(draftLayer.name) + ": ";
        Asset::Layer layer;
        layer.name = draftLayer.name;
        layer.weight = draftLayer.weight;
        if (draftLayer.states.empty()) return fail(inLayer + "it has no state; add one");
        // Negating the range test refuses NaN as well, because every comparison with NaN is false.
        // The checks below on length, speed, event time and exit time rely on the same form.
        if (!(draftLayer.weight >= 0.f && draftLayer.weight <= 1.f)) {
            return fail(inLayer + "its weight must lie in [0, 1]");
        }

        for (const DraftState& ds : draftLayer.states) {
            const std::string inState = inLayer + "state " + Quote(ds.name) + ": ";
            for (const Asset::State& other : layer.states) {
                if (other.name == ds.name) {
                    return fail(inLayer + "state " + Quote(ds.name) +
                                " is declared twice; state names are unique within a layer");
                }
            }
            // Playback and events given in seconds both divide by this length, so zero must not
            // get through. Infinity passes the first test and is caught by the second.
            if (!(ds.clipLength > 0.f) || !std::isfinite(ds.clipLength)) {
                return fail(inState + "its clip length must be a positive number of seconds");
            }
            if (!(ds.speed >= 0.f) || !std::isfinite(ds.speed)) {
                return fail(inState + "its speed must be zero or positive");
            }
            // AnimNoMark is -1, so -1 and 0 pass while -2 is refused.
            if (ds.mark < AnimNoMark) {
                return fail(inState + "marks are 0 or more (AnimNoMark for none)");
            }
            Asset::State state;
            state.name = ds.name;
            state.nameHash = AnimParamId::Hash(ds.name);
            state.clipName = ds.clipName;
            state.clipLength = ds.clipLength;
            state.loop = ds.loop;
            state.speed = ds.speed;
            state.mark = ds.mark;
            if (!ds.speedParameter.empty()) {
                state.speedParameter = parameterOf(ds.speedParameter);
                // The sign is tested first, because -1 cast to std::size_t would index far outside
                // the vector.
                if (state.speedParameter < 0 ||
                    asset->_parameters[static_cast<std::size_t>(state.speedParameter)].type != AnimParamType::Float) {
                    return fail(inState + "its speed parameter " + Quote(ds.speedParameter) +
                                " must be a declared float parameter");
                }
            }
            for (const DraftEvent& de : ds.events) {
                // In a 2 second clip, 1.5 seconds becomes 0.75 and is kept, while 2.5 seconds
                // becomes 1.25 and is refused. The exact start and end are both allowed.
                const double t = de.inSeconds ? double(de.time) / double(ds.clipLength) : double(de.time);
                if (!(t >= 0.0 && t <= 1.0)) {
                    return fail(inState + "event " + Quote(de.message) +
                                " lies outside the clip; place it between its start and end");
                }
                if (de.message.empty()) return fail(inState + "an event has no message name");
                state.events.push_back({t, de.message, de.arg});
            }
            // Events may be written in any order but are stored by time. Stability matters for
            // ties: A at 0.5, B at 0.2 and C at 0.5 come out as B, A, C.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const Asset::Event& a, const Asset::Event& b) { return a.normalizedTime < b.normalizedTime; });
            layer.states.push_back(std::move(state));
        }

        // Used only once the loop above has filled layer.states, so the indices it returns stay
        // right. It searches this layer alone, which is why a transition cannot lead into another
        // layer.
        auto stateOf = [&](const std::string& name) {
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (layer.states[i].name == name) return static_cast<int>(i);
            }
            return -1;
        };
        // When no name was given, the index keeps its initial 0, the first state added.
        if (!draftLayer.defaultState.empty()) {
            layer.defaultState = stateOf(draftLayer.defaultState);
            if (layer.defaultState < 0) {
                return fail(inLayer + "default state " + Quote(draftLayer.defaultState) + " is not one of its states");
            }
        }

        for (const DraftTransition& dt : draftLayer.transitions) {
            const std::string what = inLayer + "transition " +
                                     (dt.fromAnyState ? std::string("from any state") : "from " + Quote(dt.from)) +
                                     " to " + Quote(dt.to) + ": ";
            Asset::Transition t;
            t.to = stateOf(dt.to);
            if (t.to < 0) return fail(what + "the target is not a state of this layer");
            // The -1 for an any-state transition is never used as an index; for the others a
            // failed lookup is refused right below.
            const int from = dt.fromAnyState ? -1 : stateOf(dt.from);
            if (!dt.fromAnyState && from < 0) {
                return fail(what + "the source is not a state of this layer");
            }
            if (dt.hasExitTime) {
                // There is no upper limit. Normalized time keeps growing past 1, so in a looping
                // state 2.5 means halfway through the third play.
                if (!(dt.exitTime >= 0.f) || !std::isfinite(dt.exitTime)) {
                    return fail(what + "its exit time must be a normalized time of 0 or more");
                }
                t.exitTime = dt.exitTime;
            }
            // Reads the exit time stored just above, so it has to come after that block. An exit
            // time of 0 counts as having one.
            if (dt.conditions.empty() && !t.hasExitTime()) {
                return fail(what +
                            "without a condition or an exit time it would fire every "
                            "frame; give it one");
            }
            t.canTransitionToSelf = dt.canTransitionToSelf;
            for (const DraftCondition& dc : dt.conditions) {
                const int p = parameterOf(dc.parameter);
                if (p < 0) {
                    return fail(what + "condition parameter " + Quote(dc.parameter) + " is not declared");
                }
                const AnimParamType have = asset->_parameters[static_cast<std::size_t>(p)].type;
                // The match is exact: a trigger is not accepted where a bool is needed, although
                // both are stored as 0 or 1.
                if (have != TypeFor(dc.op)) {
                    return fail(what + "condition on " + Quote(dc.parameter) + " needs a " + TypeName(TypeFor(dc.op)) +
                                " parameter, but it is a " + TypeName(have));
                }
                t.conditions.push_back({p, dc.op, dc.threshold});
            }
            // Written order survives within each of the two lists but not between them: an
            // any-state transition written last is still tried before the state's own.
            if (dt.fromAnyState) {
                layer.anyStateTransitions.push_back(std::move(t));
            } else {
                layer.states[static_cast<std::size_t>(from)].transitions.push_back(std::move(t));
            }
        }
        asset->_layers.push_back(std::move(layer));
    }
    return AssetResult::Ok(std::move(asset));
}

std::shared_ptr<const AnimationControllerAsset> AnimationControllerBuilder::Build() const {
    AssetResult result = TryBuild();
    if (!result.ok()) {
        // A controller written in code is a programmer's mistake: stop with the fix, in every
        // build type.
        std::fprintf(stderr, "%s\n", result.error().c_str());
        assert(false && "animation controller is invalid: fix the controller named above");
        // Defining NDEBUG removes the assert, and then this call is what stops the process.
        std::abort();
    }
    return std::move(result).value();
}

// --- JSON -------------------------------------------------------------------------------------

AssetResult AnimationControllerBuilder::FromJson(std::string_view text) {
    using nlohmann::json;
    // With exceptions off, a syntax error comes back as a discarded value. Valid JSON that is not
    // an object, such as a bare array, is turned away by the same test.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        return AssetResult::Fail("Animation controller JSON is not a valid JSON object");
    }
    // Reads stay non-throwing: a key of the wrong kind counts as missing and keeps the default.
    auto str = [](const json& j, const char* key, std::string fallback = {}) {
        // On a value that is not an object, find also gives end(), so a stray number in a list
        // reads like an empty object.
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
    };
    auto num = [](const json& j, const char* key, float fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : fallback;
    };
    auto flag = [](const json& j, const char* key, bool fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    // Returns by value, so the loops below can range directly over the call: the temporary lives
    // until the loop ends. A missing list becomes an empty one.
    auto array = [](const json& j, const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_array() ? *it : json::array();
    };

    AnimationControllerBuilder b(str(root, "name", "Unnamed"));
    for (const json& p : array(root, "parameters")) {
        // A parameter without a type is a float. One without a name gets an empty string, which
        // TryBuild refuses.
        const std::string type = str(p, "type", "float");
        const std::string name = str(p, "name");
        if (type == "float") {
            b.Float(name, num(p, "default", 0.f));
        } else if (type == "bool") {
            b.Bool(name, flag(p, "default", false));
        } else if (type == "trigger") {
            // A "default" given for a trigger is not read; triggers start clear.
            b.Trigger(name);
        } else {
            return AssetResult::Fail("Animation controller JSON: parameter " + Quote(name) + " has unknown type " +
                                     Quote(type) + "; use float, bool or trigger");
        }
    }
    for (const json& l : array(root, "layers")) {
        // The layer has to be opened before its contents are read, since the calls below go to the
        // layer added last.
        b.Layer(str(l, "name", "Base"), num(l, "weight", 1.f));
        if (const std::string d = str(l, "defaultState"); !d.empty()) b.DefaultState(d);
        for (const json& s : array(l, "states")) {
            // Without a length the clip lasts 1 second, so seconds and normalized time are then
            // the same number.
            StateRef state = b.State(str(s, "name"), str(s, "clip"), num(s, "length", 1.f));
            state.Loop(flag(s, "loop", false)).Speed(num(s, "speed", 1.f));
            if (const std::string sp = str(s, "speedParameter"); !sp.empty()) {
                state.SpeedParameter(sp);
            }
            // Takes 3 but not 3.0, which the JSON library holds as a floating-point number; the
            // state then stays unmarked.
            if (auto it = s.find("mark"); it != s.end() && it->is_number_integer()) {
                state.Mark(it->get<int>());
            }
            for (const json& e : array(s, "events")) {
                AnimEventArg arg;
                // Each key found below overwrites arg, so without this count the last one would
                // silently win.
                int given = 0;
                // Accepts whole numbers too, so a "float" of 2 gives 2.0, while "int" below takes
                // no fractions.
                if (auto it = e.find("float"); it != e.end() && it->is_number()) {
                    arg = AnimEventArg::Float(it->get<float>());
                    ++given;
                }
                if (auto it = e.find("int"); it != e.end() && it->is_number_integer()) {
                    arg = AnimEventArg::Int(it->get<int>());
                    ++given;
                }
                if (auto it = e.find("string"); it != e.end() && it->is_string()) {
                    arg = AnimEventArg::String(it->get<std::string>());
                    ++given;
                }
                if (given > 1) {
                    return AssetResult::Fail("Animation controller JSON: event " + Quote(str(e, "message")) +
                                             " gives more than one of float, int and string; "
                                             "an event carries one argument");
                }
                // If both keys are present, "seconds" wins and "time" is not read. With neither,
                // the event sits at the start of the clip.
                if (e.contains("seconds")) {
                    state.EventAtSeconds(num(e, "seconds", 0.f), str(e, "message"), arg);
                } else {
                    state.Event(num(e, "time", 0.f), str(e, "message"), arg);
                }
            }
        }
        for (const json& t : array(l, "transitions")) {
            // When "anyState" is true, "from" is not read.
            TransitionRef tr = flag(t, "anyState", false) ? b.AnyStateTransition(str(t, "to"))
                                                          : b.Transition(str(t, "from"), str(t, "to"));
            // Called only when the key is there, because any call, even with 0, marks the
            // transition as having an exit time.
            if (t.contains("exitTime")) tr.ExitTime(num(t, "exitTime", 0.f));
            tr.CanTransitionToSelf(flag(t, "canTransitionToSelf", false));
            for (const json& c : array(t, "conditions")) {
                // A missing "op" reads as an empty string and ends in the unknown op error below.
                const std::string op = str(c, "op");
                const std::string param = str(c, "parameter");
                if (op == "greater") {
                    tr.IfGreater(param, num(c, "threshold", 0.f));
                } else if (op == "less") {
                    tr.IfLess(param, num(c, "threshold", 0.f));
                } else if (op == "true") {
                    tr.IfTrue(param);
                } else if (op == "false") {
                    tr.IfFalse(param);
                } else if (op == "trigger") {
                    tr.IfTrigger(param);
                } else {
                    return AssetResult::Fail("Animation controller JSON: condition on " + Quote(param) +
                                             " has unknown op " + Quote(op) +
                                             "; use greater, less, true, false or trigger");
                }
            }
        }
    }
    // Names, ranges and parameter types are checked here, by the same rules as for a controller
    // written in code. A document without layers also fails at this point.
    return b.TryBuild();
}

}  // namespace horde
