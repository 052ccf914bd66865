/*
 * Runs a controller's state machine on a live object. One system per world, hooked into the tween
 * stage, advances the enabled animators; each update takes at most one transition, moves the state
 * clock, writes the blended part poses and sends events last. The setters, Play and the update
 * bind the controller first, so the parameter values and pose buffers keep the layout of the bound
 * controller. State, clip and parameter indices have a meaning only within that controller.
 */
#include "host/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "host/core/Fault.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace host {

namespace {

// The animators of one world, advanced after the tweens so that clips have the last word on
// the parts they move.
class AnimatorSystem {
public:
    // The map holds weak pointers; the system is owned by the hook's lambda and so lives as long
    // as the hook. An entry that has expired is replaced here by a new system, also when a new
    // world happens to have an old one's address.
    static AnimatorSystem& Of(World& w) {
        auto& all = Systems();
        auto it = all.find(&w);
        if (it != all.end())
            if (auto sp = it->second.lock()) return *sp;
        std::erase_if(all, [](const auto& kv) { return kv.second.expired(); });
        auto sys = std::make_shared<AnimatorSystem>();
        all[&w] = sys;
        World* world = &w;
        // Capturing sys by value is what keeps the system alive after this function returns.
        w.AddStageHook(Stage::Tweens, 1000, [sys, world] { sys->Update(world->time().deltaTime); });
        return *sys;
    }
    // Does not create a system, so an animator that is only leaving adds no hook to the world.
    static AnimatorSystem* Find(World& w) {
        auto it = Systems().find(&w);
        return it == Systems().end() ? nullptr : it->second.lock().get();
    }
    void Add(Animator& a) {
        // A second entry would advance the same animator twice per update.
        if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
    }
    void Remove(Animator& a) { std::erase(animators_, &a); }
    void Update(float dt) {
        // Event handlers may switch animators on and off: walk a copy, skip the gone.
        std::vector<Ref<Component>>& list = walk_;
        list.clear();
        for (Animator* a : animators_) list.push_back(a->Self());
        // An animator added during the walk waits for the next update; one removed but still alive
        // is stopped by the enabled test.
        for (auto& r : list)
            if (auto* a = static_cast<Animator*>(r.Get()); a && a->isActiveAndEnabled()) a->Advance(dt);
    }

private:
    static std::unordered_map<const World*, std::weak_ptr<AnimatorSystem>>& Systems() {
        static std::unordered_map<const World*, std::weak_ptr<AnimatorSystem>> systems;
        return systems;
    }
    std::vector<Animator*> animators_;
    std::vector<Ref<Component>> walk_;  // kept, so an update allocates nothing
};

// Size of the fixed buffer in FireEvents. Points found once it is full are dropped, not sent in a
// later update.
constexpr int kMaxEventsPerUpdate = 16;

}  // namespace

// The system keeps raw pointers, so the animator has to leave before it dies. There may be no
// current world by then, hence the null test.
Animator::~Animator() {
    if (World* w = World::CurrentOrNull())
        if (AnimatorSystem* s = AnimatorSystem::Find(*w)) s->Remove(*this);
}

void Animator::OnEnabled() {
    AnimatorSystem::Of(World::Current()).Add(*this);
}

void Animator::OnDisabled() {
    if (AnimatorSystem* s = AnimatorSystem::Find(World::Current())) s->Remove(*this);
}

void Animator::SetController(AnimatorControllerRef c) {
    controller = std::move(c);
    Bind();
}

// Rebuilds the runtime state when the controller differs from the one it was made for, so a plain
// write to the public field takes effect at the next setter, Play or update. Binding the same
// controller again returns early and leaves the running state and the parameters alone.
void Animator::Bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    values_.clear();
    parts_.clear();
    state_ = -1;
    stateTime_ = blendTime_ = blendDuration_ = 0;
    if (!bound_) return;
    for (const auto& p : bound_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    parts_.resize(bound_->parts.size());
    // The three pose buffers and parts_ share one index and one size; Advance walks them together.
    offsets_.assign(parts_.size(), PartPose{});
    blendFrom_ = offsets_;
    scratch_ = offsets_;
    Enter(bound_->defaultState, 0);
}

// Falls back to the unbound controller so the list can be read before the first update; once
// bound, the list matches values_.
std::span<const AnimatorParameter> Animator::parameters() const {
    const AnimatorControllerRef& c = bound_ ? bound_ : controller;
    if (!c) return {};
    return c->parameters;
}

int Animator::Param(std::string_view name) const {
    return bound_ ? bound_->FindParameter(name) : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    int p = Param(name);
    if (p < 0) return;
    auto t = bound_->parameters[size_t(p)].type;
    if (t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger) values_[size_t(p)].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    Bind();
    int p = Param(name);
    if (p >= 0 && bound_->parameters[size_t(p)].type == AnimatorParameterType::Float)
        values_[size_t(p)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    Bind();
    int p = Param(name);
    if (p >= 0 && bound_->parameters[size_t(p)].type == AnimatorParameterType::Int)
        values_[size_t(p)].i = value;
}

void Animator::SetTrigger(std::string_view name) {
    Bind();
    int p = Param(name);
    if (p >= 0 && bound_->parameters[size_t(p)].type == AnimatorParameterType::Trigger)
        values_[size_t(p)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Bind();
    int p = Param(name);
    if (p >= 0 && bound_->parameters[size_t(p)].type == AnimatorParameterType::Trigger)
        values_[size_t(p)].b = false;
}

// The getters do not bind. Until a setter, Play or an update has done so, they return false or 0
// rather than the parameter's default.
bool Animator::GetBool(std::string_view name) const {
    int p = Param(name);
    return p >= 0 && values_[size_t(p)].b;
}

float Animator::GetFloat(std::string_view name) const {
    int p = Param(name);
    return p >= 0 ? values_[size_t(p)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int p = Param(name);
    return p >= 0 ? values_[size_t(p)].i : 0;
}

std::string_view Animator::currentStateName() const {
    if (!bound_ || state_ < 0) return {};
    return bound_->states[size_t(state_)].name;
}

namespace {
// A state without a clip counts as a looping cycle of one second, so exit times and events work
// there too.
float ClipLength(const AnimatorController& c, int state) {
    int clip = c.states[size_t(state)].clip;
    return clip >= 0 ? c.clips[size_t(clip)].length : 1.0f;
}
bool ClipLoops(const AnimatorController& c, int state) {
    int clip = c.states[size_t(state)].clip;
    return clip < 0 || c.clips[size_t(clip)].loop;
}
}  // namespace

// Not wrapped for looping clips: 3 s into a clip of 2 s gives 1.5, so an exit time of 0.9 stays
// passed in later cycles.
float Animator::normalizedTime() const {
    if (!bound_ || state_ < 0) return 0;
    return stateTime_ / ClipLength(*bound_, state_);
}

void Animator::Play(std::string_view state) {
    Bind();
    if (!bound_) return;
    int s = bound_->FindState(state);
    if (s >= 0) Enter(s, 0);
}

// The blend starts from the offsets last applied, not from the old state's clip, so a transition
// that interrupts a blend goes on from the pose on screen.
void Animator::Enter(int state, float blend) {
    blendFrom_ = offsets_;
    state_ = state;
    stateTime_ = 0;
    blendTime_ = 0;
    blendDuration_ = blend;
}

// Needs a bound controller. Ints are compared as floats, exact up to 16777216. A trigger is only
// read here; Advance resets it once the transition is taken.
bool Animator::Holds(const AnimatorCondition& c) const {
    const AnimatorParameter& p = bound_->parameters[size_t(c.parameter)];
    const Value& v = values_[size_t(c.parameter)];
    float x = p.type == AnimatorParameterType::Int ? float(v.i) : v.f;
    switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Greater:
            return x > c.threshold;
        case ConditionMode::Less:
            return x < c.threshold;
        case ConditionMode::Equals:
            return x == c.threshold;
        case ConditionMode::NotEqual:
            return x != c.threshold;
    }
    return false;
}

// Tracks on the same part add up, so a fixed pose and a sine can be combined. Parts the clip does
// not name get a zero offset and so return to rest.
void Animator::ComputeOffsets(std::vector<PartPose>& out) const {
    std::fill(out.begin(), out.end(), PartPose{});
    int clip = bound_->states[size_t(state_)].clip;
    if (clip < 0) return;
    const AnimationClip& c = bound_->clips[size_t(clip)];
    for (const PartTrack& t : c.tracks) {
        PartPose p = t.Evaluate(stateTime_, c.length, c.loop);
        out[size_t(t.partIndex)].position += p.position;
        out[size_t(t.partIndex)].rotation += p.rotation;
    }
}

void Animator::Advance(float dt) {
    Bind();
    if (!bound_ || state_ < 0) return;
    AnimatorControllerRef hold = bound_;  // handlers may swap the controller
    const AnimatorController& c = *hold;

    // Parts are found by path; ones that are missing are looked for again each update.
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        // The rest pose is read when the part is found and then kept. Reading it each update would
        // take in the offset already applied, and the part would drift.
        if (part.found && part.object.alive()) continue;
        part.found = false;
        if (Transform* t = transform().Find(c.parts[i])) {
            part.object = t->gameObject().ref();
            part.restPosition = t->localPosition();
            part.restRotation = t->localRotation();
            part.found = true;
        }
    }

    // The first transition that passes wins, so list order is priority. A chain of states takes
    // one update per step.
    for (const AnimatorTransition& t : c.transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        // Without this, an any-state transition whose bool stays true would restart its own target
        // on every update.
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
        // A negative exit time means none. The clock has not moved yet in this update, so the test
        // sees the time reached by the last one.
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& k) { return Holds(k); }))
            continue;
        // Triggers are used up only after the whole condition list has held; resetting them during
        // the test would lose one when a later condition fails.
        for (const auto& k : t.conditions)
            if (c.parameters[size_t(k.parameter)].type == AnimatorParameterType::Trigger)
                values_[size_t(k.parameter)].b = false;
        Enter(t.to, t.duration);
        break;
    }

    // Read after the transitions, so a newly entered state already runs at its own speed in this
    // update.
    const AnimatorStateSpec& st = c.states[size_t(state_)];
    float rate = st.speed * speed;
    if (!st.speedParameter.empty()) rate *= GetFloat(st.speedParameter);
    float length = ClipLength(c, state_);
    float from = stateTime_ / length;
    stateTime_ += dt * rate;
    // The blend runs on plain dt, not on the state's rate: a state at speed 0 still fades in.
    blendTime_ += dt;
    float to = stateTime_ / length;

    ComputeOffsets(scratch_);
    // With a duration of 0.2 s, 0.05 s into the blend gives w = 0.25. Zero duration gives 1 at
    // once, which is how Play cuts.
    float w = blendDuration_ > 0 ? Clamp01(blendTime_ / blendDuration_) : 1.0f;
    for (size_t i = 0; i < parts_.size(); ++i) {
        // Computed for parts not found as well, so the next blend has a start value for them.
        offsets_[i].position = Lerp(blendFrom_[i].position, scratch_[i].position, w);
        offsets_[i].rotation = Lerp(blendFrom_[i].rotation, scratch_[i].rotation, w);
        Part& part = parts_[i];
        GameObject* o = part.found ? part.object.Get() : nullptr;
        if (!o) continue;
        o->transform().SetLocalPosition(part.restPosition + offsets_[i].position);
        o->transform().SetLocalRotation(part.restRotation * Quat::Euler(offsets_[i].rotation));
    }

    // Comes last because a handler may change the state or controller. A clock that stands still
    // or runs backwards sends nothing.
    if (to > from) FireEvents(from, to);
}

void Animator::FireEvents(float from, float to) {
    // Also keeps the event names alive that due points to.
    AnimatorControllerRef hold = bound_;
    const int state = state_;
    const AnimatorStateSpec& st = hold->states[size_t(state)];
    if (st.events.empty()) return;
    const bool loop = ClipLoops(*hold, state);
    // Every point k + time (k = 0, 1, ... cycles) inside [from, to), in time order.
    std::array<std::pair<float, const std::string*>, kMaxEventsPerUpdate> due;
    size_t count = 0;
    for (const auto& e : st.events) {
        // First cycle whose point is not before from. For 1.9 to 2.1, an event at 0 gets k = 2 and
        // fires at 2.0, while one at 0.5 also gets k = 2 but 2.5 is too late. Without looping only
        // k = 0 counts, so the event fires once.
        float first = std::max(0.0f, std::ceil(from - e.time));
        for (float k = first; (loop || k == 0) && k + e.time < to && count < due.size(); k += 1)
            if (k + e.time >= from) due[count++] = {k + e.time, &e.name};
    }
    for (size_t i = 1; i < count; ++i)  // in time order; a handful at most, so by insertion
        for (size_t j = i; j > 0 && due[j].first < due[j - 1].first; --j) std::swap(due[j], due[j - 1]);
    for (size_t i = 0; i < count; ++i) {
        const std::string* name = due[i].second;
        // The components as they stand when the event is due, each once; by index, without a
        // copy, as a handler may add components (those hear the next event).
        const GameObject& obj = gameObject();
        const size_t n = obj.components().size();
        // n leaves out components added by a handler; the live size ends the loop when a handler
        // has removed some.
        for (size_t j = 0; j < n && j < obj.components().size(); ++j) {
            Component* comp = obj.components()[j];
            // Tested before each delivery: once a handler has disabled this animator or switched
            // its state or controller, the remaining events are dropped.
            if (!isActiveAndEnabled() || bound_ != hold || state_ != state) return;
            if (comp->isActiveAndEnabled()) RunGuarded(comp, [&] { comp->OnAnimationEvent(*name); });
        }
    }
}

}  // namespace host
