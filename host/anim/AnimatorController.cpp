/*
 * Turns animation controllers from JSON, or from chained builder calls, into data whose cross
 * references are list indices, and writes them back to JSON by name. Both routes fill a
 * controller's lists, look names up with the same Find methods and end in Finish, which numbers
 * the animated parts and checks what needs the complete lists. Order matters because names resolve
 * against what is already stored: clips come before the states that play them, and states and
 * parameters before the transitions that use them. Bad input ends in an AnimatorControllerError,
 * which the field traits at the end turn into a FieldError for data files.
 */
#include "host/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace host {

namespace {

// Being noreturn, it lets the parsing code use a value straight after its check, without an else
// branch. The place comes first in the text, as in "transitions[2].to: unknown state "Run"".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw AnimatorControllerError(where + ": " + what);
}

// The pointer leads into j and lasts only as long as j does. A key that is present with the value
// null still counts as found, so the readers below refuse it by type instead of taking the
// default.
template <class J>
const J* Member(const J& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// An optional key that is absent gives an empty string, which callers take as "not given"; a key
// that is present with the wrong type fails even when optional.
template <class J>
std::string String(const J& j, const char* key, const std::string& where, bool required = true) {
    const J* m = Member(j, key);
    if (!m) {
        if (required) Fail(where, std::string("needs \"") + key + "\"");
        return {};
    }
    if (!m->is_string()) Fail(where + "." + key, "must be a string");
    return m->template get<std::string>();
}

// A number a float holds; 1e39 would become infinity.
template <class J>
float ToFloat(const J& m, const std::string& where) {
    // The comparison is negated so that NaN, for which every ordered comparison is false, fails
    // along with values that are too large. The caller must have checked that m is a number, since
    // get<double> throws the JSON library's own error otherwise.
    const double d = m.template get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        Fail(where, "must be a number within float range");
    return static_cast<float>(d);
}

// The default stands in only for an absent key; a value of the wrong type is an error, so a typing
// mistake such as "1" in quotes doesn't quietly become the default.
template <class J>
float Number(const J& j, const char* key, float def, const std::string& where) {
    const J* m = Member(j, key);
    if (!m) return def;
    if (!m->is_number()) Fail(where + "." + key, "must be a number");
    return ToFloat(*m, where + "." + key);
}

template <class J>
bool Boolean(const J& j, const char* key, bool def, const std::string& where) {
    const J* m = Member(j, key);
    if (!m) return def;
    if (!m->is_boolean()) Fail(where + "." + key, "must be true or false");
    return m->template get<bool>();
}

// An absent key gives the zero vector, which is what lets PoseJson leave zero offsets out.
template <class J>
Vec3 Vector(const J& j, const char* key, const std::string& where) {
    const J* m = Member(j, key);
    if (!m) return {};
    if (!m->is_array() || m->size() != 3 || !(*m)[0].is_number() || !(*m)[1].is_number() ||
        !(*m)[2].is_number())
        Fail(where + "." + key, "must be [x, y, z]");
    const std::string at = where + "." + key;
    return {ToFloat((*m)[0], at), ToFloat((*m)[1], at), ToFloat((*m)[2], at)};
}

template <class J>
const J& List(const J& j, const char* key, const std::string& where) {
    static const J empty = J::array();
    const J* m = Member(j, key);
    if (!m) return empty;
    if (!m->is_array()) Fail(where + "." + key, "must be a list");
    return *m;
}

// These words must match the ones Parse compares "type" with, or a written controller can't be
// read back. The return after the switch covers a value outside the enumerators.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "bool";
}

// Used in both directions: ToJson writes these words and Parse finds a mode by comparing against
// them, so a spelling changed here changes the accepted input too.
const char* ModeName(ConditionMode m) {
    switch (m) {
        case ConditionMode::If:
            return "if";
        case ConditionMode::IfNot:
            return "ifNot";
        case ConditionMode::Greater:
            return "greater";
        case ConditionMode::Less:
            return "less";
        case ConditionMode::Equals:
            return "equals";
        case ConditionMode::NotEqual:
            return "notEqual";
    }
    return "if";
}

// Used for writing only; Parse has its own copy of these words, and the two must stay equal.
const char* KindName(PartTrack::Kind k) {
    switch (k) {
        case PartTrack::Kind::Sine:
            return "sine";
        case PartTrack::Kind::Pose:
            return "pose";
        case PartTrack::Kind::Keys:
            return "keys";
    }
    return "pose";
}

// Reads parameters, clips, states and transitions in that order, because each later list turns
// names into indices of the earlier ones. The where strings grow with the nesting, as in
// "clips[0].tracks[1].keys[2]", so an error points at the exact entry. It is a template so that
// both JSON types accepted by FromJson share one set of rules.
template <class J>
std::shared_ptr<const AnimatorController> Parse(const J& j) {
    if (!j.is_object()) Fail("controller", "must be a JSON object");
    auto c = std::make_shared<AnimatorController>();
    const auto& params = List(j, "parameters", "controller");
    for (size_t i = 0; i < params.size(); ++i) {
        std::string where = "parameters[" + std::to_string(i) + "]";
        const J& p = params[i];
        if (!p.is_object()) Fail(where, "must be an object");
        AnimatorParameter ap;
        ap.name = String(p, "name", where);
        std::string type = String(p, "type", where);
        if (type == "bool") {
            ap.type = AnimatorParameterType::Bool;
            ap.defaultBool = Boolean(p, "default", false, where);
        } else if (type == "float") {
            ap.type = AnimatorParameterType::Float;
            ap.defaultFloat = Number(p, "default", 0, where);
        } else if (type == "int") {
            ap.type = AnimatorParameterType::Int;
            const float d = Number(p, "default", 0, where);
            // The limit is 2 to the power 31, the first value above the int range, and it is
            // checked before the cast because converting an out-of-range float to int is undefined
            // behaviour.
            if (!(std::fabs(d) < 2147483648.0f))
                Fail(where + ".default", "must be an integer within int range");
            ap.defaultInt = static_cast<int>(d);
        } else if (type == "trigger") {
            ap.type = AnimatorParameterType::Trigger;
        } else {
            Fail(where + ".type", "unknown type \"" + type + "\" (bool, float, int or trigger)");
        }
        // Checked before the push, so the entry can't find itself. Names must be unique because
        // the Find methods return the first match, and a second entry of the same name could never
        // be reached by name. Clips and states are checked the same way below.
        if (c->FindParameter(ap.name) >= 0) Fail(where, "parameter \"" + ap.name + "\" is declared twice");
        c->parameters.push_back(std::move(ap));
    }
    const auto& clips = List(j, "clips", "controller");
    for (size_t i = 0; i < clips.size(); ++i) {
        std::string where = "clips[" + std::to_string(i) + "]";
        const J& cj = clips[i];
        if (!cj.is_object()) Fail(where, "must be an object");
        AnimationClip clip;
        clip.name = String(cj, "name", where);
        clip.length = Number(cj, "length", 1, where);
        // Zero is refused as well as negative lengths, so a parsed clip has a cycle that takes
        // some time.
        if (!(clip.length > 0)) Fail(where + ".length", "must be above 0");
        clip.loop = Boolean(cj, "loop", true, where);
        const auto& tracks = List(cj, "tracks", where);
        for (size_t k = 0; k < tracks.size(); ++k) {
            std::string tw = where + ".tracks[" + std::to_string(k) + "]";
            const J& tj = tracks[k];
            if (!tj.is_object()) Fail(tw, "must be an object");
            PartTrack t;
            // Optional at this point, yet an empty part doesn't get through: Finish refuses it
            // with an error that names the clip.
            t.part = String(tj, "part", tw, false);
            std::string kind = String(tj, "kind", tw);
            if (kind == "sine") {
                t.kind = PartTrack::Kind::Sine;
            } else if (kind == "pose") {
                t.kind = PartTrack::Kind::Pose;
            } else if (kind == "keys") {
                t.kind = PartTrack::Kind::Keys;
            } else {
                Fail(tw + ".kind", "unknown kind \"" + kind + "\" (sine, pose or keys)");
            }
            // Pose, frequency, phase and keys are read whatever the kind is. ToJson writes
            // frequency and phase for sine tracks only and keys for keys tracks only, so values
            // that don't belong to the kind are lost when the controller is written.
            t.pose.position = Vector(tj, "position", tw);
            t.pose.rotation = Vector(tj, "rotation", tw);
            t.frequency = Number(tj, "frequency", 1, tw);
            t.phase = Number(tj, "phase", 0, tw);
            const auto& keys = List(tj, "keys", tw);
            for (size_t n = 0; n < keys.size(); ++n) {
                std::string kw = tw + ".keys[" + std::to_string(n) + "]";
                if (!keys[n].is_object()) Fail(kw, "must be an object");
                AnimationKey key;
                key.time = Number(keys[n], "time", 0, kw);
                key.pose.position = Vector(keys[n], "position", kw);
                key.pose.rotation = Vector(keys[n], "rotation", kw);
                // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at keys[2].
                // The first key has nothing to be compared with.
                if (!t.keys.empty() && key.time < t.keys.back().time)
                    Fail(kw + ".time", "keys must be in time order");
                t.keys.push_back(key);
            }
            if (t.kind == PartTrack::Kind::Keys && t.keys.empty()) Fail(tw, "a keys track needs \"keys\"");
            clip.tracks.push_back(std::move(t));
        }
        if (c->FindClip(clip.name) >= 0) Fail(where, "clip \"" + clip.name + "\" is declared twice");
        c->clips.push_back(std::move(clip));
    }
    const auto& states = List(j, "states", "controller");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string where = "states[" + std::to_string(i) + "]";
        const J& sj = states[i];
        if (!sj.is_object()) Fail(where, "must be an object");
        AnimatorStateSpec s;
        s.name = String(sj, "name", where);
        std::string clip = String(sj, "clip", where, false);
        if (!clip.empty()) {
            // The clip list is complete by now, so the index stays valid. A state without a clip
            // keeps the field's default, and ToJson takes a negative index as "no clip".
            s.clip = c->FindClip(clip);
            if (s.clip < 0) Fail(where + ".clip", "unknown clip \"" + clip + "\"");
        }
        s.speed = Number(sj, "speed", 1, where);
        // Kept as a name, not an index; Finish checks that it belongs to a float parameter.
        s.speedParameter = String(sj, "speedParameter", where, false);
        const auto& events = List(sj, "events", where);
        for (size_t n = 0; n < events.size(); ++n) {
            std::string ew = where + ".events[" + std::to_string(n) + "]";
            if (!events[n].is_object()) Fail(ew, "must be an object");
            s.events.push_back({Number(events[n], "time", 0, ew), String(events[n], "name", ew)});
        }
        if (c->FindState(s.name) >= 0) Fail(where, "state \"" + s.name + "\" is declared twice");
        c->states.push_back(std::move(s));
    }
    // Has to come before the default state is worked out, because index 0, used when no
    // "defaultState" is given, needs a state to point at.
    if (c->states.empty()) Fail("controller", "needs at least one state");
    std::string def = String(j, "defaultState", "controller", false);
    c->defaultState = def.empty() ? 0 : c->FindState(def);
    if (c->defaultState < 0) Fail("controller.defaultState", "unknown state \"" + def + "\"");
    const auto& transitions = List(j, "transitions", "controller");
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string where = "transitions[" + std::to_string(i) + "]";
        const J& tj = transitions[i];
        if (!tj.is_object()) Fail(where, "must be an object");
        AnimatorTransition t;
        std::string from = String(tj, "from", where);
        std::string to = String(tj, "to", where);
        // The index -1 stands for "any", but FindState also returns -1 for an unknown name. The
        // check below therefore looks at the name again, so a misspelt state isn't taken for
        // "any". A state that is itself called "any" can't be picked out as a source.
        t.from = from == "any" ? -1 : c->FindState(from);
        if (from != "any" && t.from < 0) Fail(where + ".from", "unknown state \"" + from + "\"");
        t.to = c->FindState(to);
        if (t.to < 0) Fail(where + ".to", "unknown state \"" + to + "\"");
        // A negative duration becomes 0 instead of an error; an absent one is 0.15.
        t.duration = std::max(0.0f, Number(tj, "duration", 0.15f, where));
        // A negative value means that no exit time is set. ToJson leaves it out, so -0.5 comes
        // back as -1 after writing and reading, with the same meaning.
        t.exitTime = Number(tj, "exitTime", -1, where);
        t.canTransitionToSelf = Boolean(tj, "canTransitionToSelf", false, where);
        const auto& conds = List(tj, "conditions", where);
        for (size_t n = 0; n < conds.size(); ++n) {
            std::string cw = where + ".conditions[" + std::to_string(n) + "]";
            if (!conds[n].is_object()) Fail(cw, "must be an object");
            AnimatorCondition cond;
            std::string pname = String(conds[n], "parameter", cw);
            cond.parameter = c->FindParameter(pname);
            if (cond.parameter < 0) Fail(cw + ".parameter", "unknown parameter \"" + pname + "\"");
            std::string mode = String(conds[n], "mode", cw);
            bool found = false;
            // A new ConditionMode has to be added to this list as well as to ModeName, or it can
            // be written but not read.
            for (ConditionMode m : {ConditionMode::If, ConditionMode::IfNot, ConditionMode::Greater,
                                    ConditionMode::Less, ConditionMode::Equals, ConditionMode::NotEqual})
                if (mode == ModeName(m)) {
                    cond.mode = m;
                    found = true;
                }
            if (!found) Fail(cw + ".mode", "unknown mode \"" + mode + "\"");
            cond.threshold = Number(conds[n], "threshold", 0, cw);
            t.conditions.push_back(cond);
        }
        c->transitions.push_back(std::move(t));
    }
    // Run last, since it needs the finished clip, state and parameter lists; until then no track
    // has its part index.
    c->Finish();
    return c;
}

// Adds to out instead of making a new object, as the pose keys sit directly in the track or key
// entry. Zero offsets are left out, and Vector reads them back as zero.
Json PoseJson(const PartPose& p, Json& out) {
    if (!(p.position == Vec3{})) out["position"] = Json::array({p.position.x, p.position.y, p.position.z});
    if (!(p.rotation == Vec3{})) out["rotation"] = Json::array({p.rotation.x, p.rotation.y, p.rotation.z});
    return out;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j) {
    return Parse(j);
}
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& j) {
    return Parse(j);
}

// Writes the form that FromJson reads, leaving out several values that equal the reader's
// defaults. Indices become names again, so they must be valid for this controller's lists;
// transitions in particular use theirs without a check.
Json AnimatorController::ToJson() const {
    Json j = Json::object();
    j["parameters"] = Json::array();
    for (const auto& p : parameters) {
        Json pj = {{"name", p.name}, {"type", TypeName(p.type)}};
        // Only defaults that differ from false or 0 are written. A trigger has no default to
        // write.
        if (p.type == AnimatorParameterType::Bool && p.defaultBool) pj["default"] = true;
        if (p.type == AnimatorParameterType::Float && p.defaultFloat != 0) pj["default"] = p.defaultFloat;
        if (p.type == AnimatorParameterType::Int && p.defaultInt != 0) pj["default"] = p.defaultInt;
        j["parameters"].push_back(std::move(pj));
    }
    j["clips"] = Json::array();
    for (const auto& c : clips) {
        Json cj = {{"name", c.name}, {"length", c.length}, {"loop", c.loop}, {"tracks", Json::array()}};
        for (const auto& t : c.tracks) {
            Json tj = {{"part", t.part}, {"kind", KindName(t.kind)}};
            PoseJson(t.pose, tj);
            if (t.kind == PartTrack::Kind::Sine) {
                tj["frequency"] = t.frequency;
                tj["phase"] = t.phase;
            }
            if (t.kind == PartTrack::Kind::Keys) {
                tj["keys"] = Json::array();
                for (const auto& k : t.keys) {
                    Json kj = {{"time", k.time}};
                    PoseJson(k.pose, kj);
                    tj["keys"].push_back(std::move(kj));
                }
            }
            cj["tracks"].push_back(std::move(tj));
        }
        j["clips"].push_back(std::move(cj));
    }
    j["states"] = Json::array();
    for (const auto& s : states) {
        Json sj = {{"name", s.name}};
        if (s.clip >= 0) sj["clip"] = clips[size_t(s.clip)].name;
        if (s.speed != 1) sj["speed"] = s.speed;
        if (!s.speedParameter.empty()) sj["speedParameter"] = s.speedParameter;
        if (!s.events.empty()) {
            sj["events"] = Json::array();
            for (const auto& e : s.events) sj["events"].push_back({{"time", e.time}, {"name", e.name}});
        }
        j["states"].push_back(std::move(sj));
    }
    // The guard keeps an empty state list from being indexed. The resulting text can't be read
    // back, since Parse wants at least one state.
    j["defaultState"] = states.empty() ? std::string() : states[size_t(defaultState)].name;
    j["transitions"] = Json::array();
    for (const auto& t : transitions) {
        Json tj = {{"from", t.from < 0 ? std::string("any") : states[size_t(t.from)].name},
                   {"to", states[size_t(t.to)].name},
                   {"duration", t.duration}};
        if (t.exitTime >= 0) tj["exitTime"] = t.exitTime;
        if (t.canTransitionToSelf) tj["canTransitionToSelf"] = true;
        tj["conditions"] = Json::array();
        for (const auto& c : t.conditions)
            tj["conditions"].push_back({{"parameter", parameters[size_t(c.parameter)].name},
                                        {"mode", ModeName(c.mode)},
                                        {"threshold", c.threshold}});
        j["transitions"].push_back(std::move(tj));
    }
    return j;
}

// Returns the index of the first exact, case-sensitive match, or -1. The parser relies on both
// results: -1 marks an unknown reference, 0 or more a duplicate declaration. FindState and
// FindClip work alike.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// Makes the lists ready for use and must run again after tracks, states or parameters change. It
// can be repeated: parts is rebuilt from empty, so the same clips give the same numbers.
void AnimatorController::Finish() {
    if (states.empty()) throw AnimatorControllerError("controller: needs at least one state");
    // Falls back to the first state, which exists because of the check above. Names that were
    // given but not found have already been refused by Parse and Build.
    if (defaultState < 0 || defaultState >= int(states.size())) defaultState = 0;
    parts.clear();
    for (auto& clip : clips)
        for (auto& t : clip.tracks) {
            if (t.part.empty())
                throw AnimatorControllerError("clip \"" + clip.name +
                                              "\": a track needs a part (a child path)");
            // Tracks with the same path share one entry across all clips. If one clip moves "Body"
            // and "Arms/Left" and the next moves "Arms/Left" and "Head", parts holds three paths
            // and the track indices are 0, 1 and 1, 2.
            auto it = std::find(parts.begin(), parts.end(), t.part);
            if (it == parts.end()) {
                parts.push_back(t.part);
                // push_back may move the vector's storage and invalidate it, so the iterator is
                // taken anew before the index is computed from it.
                it = parts.end() - 1;
            }
            t.partIndex = static_cast<int>(it - parts.begin());
        }
    for (const auto& s : states) {
        if (s.speedParameter.empty()) continue;
        // Checked here rather than when the name is set, so a builder may declare the parameter
        // after the state that uses it. Only a float parameter passes; an int of that name is
        // refused too.
        int p = FindParameter(s.speedParameter);
        if (p < 0 || parameters[size_t(p)].type != AnimatorParameterType::Float)
            throw AnimatorControllerError("state \"" + s.name + "\": speedParameter \"" + s.speedParameter +
                                          "\" is not a float parameter");
    }
}

// ---------------------------------------------------------------- builder

using Builder = AnimatorController::Builder;

Builder::Builder() : c_(std::make_shared<AnimatorController>()) {}

// The parameter methods append without looking for duplicates, unlike the parser; lookups by name
// then find the first one added.
Builder& Builder::Bool(std::string name, bool def) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = def;
    c_->parameters.push_back(std::move(p));
    return *this;
}

Builder& Builder::Float(std::string name, float def) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = def;
    c_->parameters.push_back(std::move(p));
    return *this;
}

Builder& Builder::Int(std::string name, int def) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = def;
    c_->parameters.push_back(std::move(p));
    return *this;
}

Builder& Builder::Trigger(std::string name) {
    c_->parameters.push_back({std::move(name), AnimatorParameterType::Trigger});
    return *this;
}

Builder& Builder::Clip(AnimationClip clip) {
    c_->clips.push_back(std::move(clip));
    return *this;
}

// The clip is looked up at once, so Clip must be called before the State that names it. An empty
// clip name makes a state without a clip. The new state is also the one that following
// SpeedParameter and Event calls apply to.
Builder& Builder::State(std::string name, std::string_view clip, float speed) {
    AnimatorStateSpec s;
    s.name = std::move(name);
    s.speed = speed;
    if (!clip.empty()) {
        s.clip = c_->FindClip(clip);
        if (s.clip < 0)
            throw AnimatorControllerError("state \"" + s.name + "\": unknown clip \"" + std::string(clip) +
                                          "\"");
    }
    c_->states.push_back(std::move(s));
    return *this;
}

// Changes the state added last and does nothing when there is none yet, so its place in the call
// chain matters. Event follows the same rule.
Builder& Builder::SpeedParameter(std::string_view parameter) {
    if (!c_->states.empty()) c_->states.back().speedParameter = std::string(parameter);
    return *this;
}

Builder& Builder::Event(float normalizedTime, std::string name) {
    if (!c_->states.empty()) c_->states.back().events.push_back({normalizedTime, std::move(name)});
    return *this;
}

// Stores only the name, so it may be called before the state is added; Build looks it up. A later
// call replaces an earlier one.
Builder& Builder::Default(std::string_view state) {
    defaultName_ = std::string(state);
    return *this;
}

// Kept in pending_ by name until Build, which lets a transition lead to a state that is added
// later in the chain. The -1 means no exit time until ExitTime sets one.
Builder& Builder::Transition(std::string_view from, std::string_view to, float duration) {
    pending_.push_back({std::string(from), std::string(to), duration, -1, {}});
    return *this;
}

// Adds to the transition started last, so several calls in a row give it several conditions;
// without a transition the call is ignored. The parameter's name travels beside the condition
// because its index isn't looked up until Build.
Builder& Builder::When(std::string_view parameter, ConditionMode mode, float threshold) {
    if (!pending_.empty()) {
        AnimatorCondition c;
        c.mode = mode;
        c.threshold = threshold;
        pending_.back().conditions.emplace_back(std::string(parameter), c);
    }
    return *this;
}

Builder& Builder::ExitTime(float normalizedTime) {
    if (!pending_.empty()) pending_.back().exitTime = normalizedTime;
    return *this;
}

// Resolves the stored names and returns a finished controller, or throws at the first name it
// can't find.
std::shared_ptr<const AnimatorController> Builder::Build() {
    // Works on a copy, so the builder's own lists stay as they were. Calling Build twice gives two
    // separate controllers, and the pending transitions aren't added twice to either.
    auto c = std::make_shared<AnimatorController>(*c_);
    if (!defaultName_.empty()) {
        c->defaultState = c->FindState(defaultName_);
        if (c->defaultState < 0)
            throw AnimatorControllerError("unknown default state \"" + defaultName_ + "\"");
    }
    for (const auto& p : pending_) {
        AnimatorTransition t;
        t.from = p.from == "any" ? -1 : c->FindState(p.from);
        t.to = c->FindState(p.to);
        // FindState gives -1 for an unknown name, the same value as "any", so the source's name is
        // checked too. The target has no such exception: "any" as a target fails unless a state
        // has that name.
        if ((p.from != "any" && t.from < 0) || t.to < 0)
            throw AnimatorControllerError("transition " + p.from + " -> " + p.to + ": unknown state");
        t.duration = p.duration;
        t.exitTime = p.exitTime;
        for (const auto& [name, cond] : p.conditions) {
            AnimatorCondition k = cond;
            k.parameter = c->FindParameter(name);
            if (k.parameter < 0)
                throw AnimatorControllerError("transition condition: unknown parameter \"" + name + "\"");
            t.conditions.push_back(k);
        }
        c->transitions.push_back(std::move(t));
    }
    c->Finish();
    return c;
}

// An empty reference is written as JSON null, which Read turns back into an empty reference.
// Otherwise the whole controller is written in place.
void FieldTraits<AnimatorControllerRef>::Write(const AnimatorControllerRef& v, Json& out,
                                               const FieldWriter&) {
    out = v ? v->ToJson() : Json(nullptr);
}

void FieldTraits<AnimatorControllerRef>::Read(AnimatorControllerRef& v, const Json& in, FieldReader&) {
    if (in.is_null()) {
        v.reset();
        return;
    }
    // Changes the error's type and keeps its text, so the path to the bad entry survives. The
    // assignment happens only after parsing succeeds, so v keeps its old controller when the input
    // is refused.
    try {
        v = AnimatorController::FromJson(in);
    } catch (const AnimatorControllerError& e) {
        throw FieldError(e.what());
    }
}

}  // namespace host
