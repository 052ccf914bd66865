// An animator controller: plain data shared by every animator that uses it. Named parameters in
// a fixed order, procedural clips, states (a clip, a speed, named events at points of the cycle)
// and transitions with conditions on the parameters, blended over a short time.
//
// JSON form (FromJson / ToJson):
//   {"parameters": [{"name": "Run", "type": "bool"}, {"name": "Multipler", "type": "float", "default": 1},
//                   {"name": "Level", "type": "int"}, {"name": "die", "type": "trigger"}],
//    "clips": [{"name": "Walk", "length": 1, "loop": true, "tracks": [
//                 {"part": "Body", "kind": "sine", "position": [0, 0.1, 0], "frequency": 2},
//                 {"part": "Arms/Left", "kind": "pose", "rotation": [-90, 0, 0]},
//                 {"part": "Body", "kind": "keys", "keys": [{"time": 0, "rotation": [0, 0, 0]},
//                                                       {"time": 0.4, "rotation": [-90, 0, 0]}]}]}],
//    "states": [{"name": "Idle"}, {"name": "Walk", "clip": "Walk", "speedParameter": "Multipler",
//                "events": [{"time": 0.5, "name": "Step"}]}],
//    "defaultState": "Idle",
//    "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.15,
//                     "conditions": [{"parameter": "Run", "mode": "if"}]},
//                    {"from": "any", "to": "Dead", "conditions": [{"parameter": "die", "mode": "if"}]}]}
// Condition modes: "if", "ifNot" (bool, trigger), "greater", "less", "equals", "notEqual" (float,
// int; with "threshold"). A transition may also wait for "exitTime" (normalized time of the state).
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationClip.h"
#include "host/core/EnumNames.h"
#include "host/core/Field.h"

namespace host {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
MECH_ENUM_NAMES(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimationEventSpec {
    float time = 0;  // normalized time of the cycle, 0..1
    std::string name;
};

struct AnimatorStateSpec {
    std::string name;
    int clip = -1;  // index into clips; none: the parts rest
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed, if set
    std::vector<AnimationEventSpec> events;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
MECH_ENUM_NAMES(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.15f;  // seconds of blending
    float exitTime = -1;     // normalized time the state must reach first; negative: none
    bool canTransitionToSelf = false;
};

// A controller description that does not hold together (names the offending entry).
class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateSpec> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    std::vector<std::string> parts;  // every part any clip moves, in first-use order

    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j);
    static std::shared_ptr<const AnimatorController> FromJson(const Json& j);
    Json ToJson() const;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // Checks indices and fills `parts`; throws AnimatorControllerError.
    void Finish();

    // Builds a controller in code:
    //   auto c = AnimatorController::Builder().Bool("Run").Clip(walk).State("Idle").State("Walk", "Walk")
    //                .Transition("Idle", "Walk").If("Run").Build();
    class Builder {
    public:
        Builder();
        Builder& Bool(std::string name, bool def = false);
        Builder& Float(std::string name, float def = 0);
        Builder& Int(std::string name, int def = 0);
        Builder& Trigger(std::string name);
        Builder& Clip(AnimationClip clip);
        Builder& State(std::string name, std::string_view clip = {}, float speed = 1);
        Builder& SpeedParameter(std::string_view parameter);     // of the last state
        Builder& Event(float normalizedTime, std::string name);  // of the last state
        Builder& Default(std::string_view state);
        Builder& Transition(std::string_view from, std::string_view to,
                            float duration = 0.15f);  // from "any" too
        Builder& When(std::string_view parameter, ConditionMode mode,
                      float threshold = 0);  // of the last transition
        Builder& If(std::string_view parameter) { return When(parameter, ConditionMode::If); }
        Builder& IfNot(std::string_view parameter) { return When(parameter, ConditionMode::IfNot); }
        Builder& ExitTime(float normalizedTime);
        std::shared_ptr<const AnimatorController> Build();

    private:
        std::shared_ptr<AnimatorController> c_;
        std::string defaultName_;
        struct PendingTransition {
            std::string from, to;
            float duration;
            float exitTime = -1;
            std::vector<std::pair<std::string, AnimatorCondition>> conditions;
        };
        std::vector<PendingTransition> pending_;
    };
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// A controller as a field: written and read in its JSON form, shared between copies.
template <>
struct FieldTraits<AnimatorControllerRef> {
    static std::string TypeName() { return "AnimatorController"; }
    static void Write(const AnimatorControllerRef& v, Json& out, const FieldWriter&);
    static void Read(AnimatorControllerRef& v, const Json& in, FieldReader&);
    static void Copy(AnimatorControllerRef& d, const AnimatorControllerRef& s, const RefRemap&) { d = s; }
};

}  // namespace host
