/*
 * Connects the small tween handle to the state kept in the TweenSystem. Factories create an entry
 * and fill in its end value and parameters, while settings, control and queries look the entry up
 * again on every call. That state has three parts: the Record with the setup, the Hot part with
 * flags and progress, and the Extras with the stored functions. Delay, relative and from count
 * only before the tween has started, and changes to owner, link or callbacks are followed by a
 * Refresh.
 */
#include "host/tween/Tween.h"

#include "host/tween/TweenSystem.h"

namespace host {

namespace {

using Kind = TweenSystem::Kind;
using Record = TweenSystem::Record;
using Hot = TweenSystem::Hot;

// Gives nullptr both for a dead handle and when there is no current system, so callers need only
// one test.
Record* Find(Tween t) {
    TweenSystem* s = TweenSystem::CurrentOrNull();
    return s ? s->Get(t) : nullptr;
}

// The per-frame part of a live tween, or nullptr.
Hot* FindHot(Tween t) {
    TweenSystem* s = TweenSystem::CurrentOrNull();
    // HotOf is asked only after Get has confirmed the handle.
    return s && s->Get(t) ? &s->HotOf(t) : nullptr;
}

// Also false for a dead handle, so callers that need a live, unstarted tween check Find first.
bool Started(Tween t) {
    Hot* h = FindHot(t);
    return h && (h->flags & TweenSystem::kStarted);
}

// A tween of a scene object; none when the object is already gone.
template <class Init>
Tween Make(Kind kind, const TweenTarget& obj, float duration, Init init) {
    // The empty handle has serial 0, so settings chained onto it do nothing and callers need no
    // check of their own.
    if (!obj.ref.alive()) return {};
    TweenSystem& sys = TweenSystem::Current();
    Tween t = sys.Create(kind, obj.ref, duration);
    init(*sys.Get(t));
    return t;
}

// The axes are a bit mask: 1 for X, 2 for Y, 4 for Z. The value is stored in all three components
// and the mask tells which one counts: MoveY to 3 stores mask 2 and end (3, 3, 3).
Tween MakeAxis(Kind kind, const TweenTarget& obj, float to, float duration, uint8_t axes) {
    return Make(kind, obj, duration, [&](Record& r) {
        r.axes = axes;
        r.end = Vec3{to, to, to};
    });
}

// Kinds that write through a setter instead of to a scene object. SetOwner and SetTarget treat
// them differently from transform tweens.
bool IsValueKind(Kind k) {
    return k == Kind::Float || k == Kind::Int || k == Kind::Vector || k == Kind::Color || k == Kind::Alpha;
}

}  // namespace

// ---------------------------------------------------------------- factories

Tween Tween::Move(TweenTarget obj, Vec3 to, float duration) {
    return Make(Kind::Move, obj, duration, [&](Record& r) { r.end = to; });
}
Tween Tween::MoveX(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::Move, obj, to, duration, 1);
}
Tween Tween::MoveY(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::Move, obj, to, duration, 2);
}
Tween Tween::MoveZ(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::Move, obj, to, duration, 4);
}

Tween Tween::LocalMove(TweenTarget obj, Vec3 to, float duration) {
    return Make(Kind::LocalMove, obj, duration, [&](Record& r) { r.end = to; });
}
Tween Tween::LocalMoveX(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::LocalMove, obj, to, duration, 1);
}
Tween Tween::LocalMoveY(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::LocalMove, obj, to, duration, 2);
}
Tween Tween::LocalMoveZ(TweenTarget obj, float to, float duration) {
    return MakeAxis(Kind::LocalMove, obj, to, duration, 4);
}

Tween Tween::Rotate(TweenTarget obj, Vec3 euler, float duration, RotateMode mode) {
    return Make(Kind::Rotate, obj, duration, [&](Record& r) {
        r.end = euler;
        r.rotateMode = mode;
    });
}

Tween Tween::LocalRotate(TweenTarget obj, Vec3 euler, float duration, RotateMode mode) {
    return Make(Kind::LocalRotate, obj, duration, [&](Record& r) {
        r.end = euler;
        r.rotateMode = mode;
    });
}

Tween Tween::Scale(TweenTarget obj, Vec3 to, float duration) {
    return Make(Kind::Scale, obj, duration, [&](Record& r) { r.end = to; });
}
Tween Tween::Scale(TweenTarget obj, float uniform, float duration) {
    return Scale(obj, Vec3{uniform, uniform, uniform}, duration);
}

Tween Tween::LookAt(TweenTarget obj, Vec3 point, float duration, AxisConstraint axis, Vec3 up) {
    return Make(Kind::LookAt, obj, duration, [&](Record& r) {
        r.end = point;
        r.axis = axis;
        // For a look-at the strength field carries the up vector.
        r.strength = up;
    });
}

Tween Tween::Jump(TweenTarget obj, Vec3 to, float power, int numJumps, float duration) {
    return Make(Kind::Jump, obj, duration, [&](Record& r) {
        r.end = to;
        r.power = power;
        // A negative number of hops is stored as 0.
        r.count = std::max(0, numJumps);
    });
}

Tween Tween::PunchScale(TweenTarget obj, Vec3 strength, float duration, int vibrato, float elasticity) {
    return Make(Kind::PunchScale, obj, duration, [&](Record& r) {
        r.strength = strength;
        r.count = vibrato;
        // The power field means something different for each kind: hop height for a jump,
        // elasticity for a punch, randomness in degrees for a shake. Here it is clamped, so 1.4 is
        // stored as 1.
        r.power = Clamp01(elasticity);
    });
}

Tween Tween::PunchPosition(TweenTarget obj, Vec3 strength, float duration, int vibrato, float elasticity,
                           bool snapping) {
    return Make(Kind::PunchPosition, obj, duration, [&](Record& r) {
        r.strength = strength;
        r.count = vibrato;
        r.power = Clamp01(elasticity);
        r.snapping = snapping;
    });
}

Tween Tween::ShakePosition(TweenTarget obj, float duration, Vec3 strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return Make(Kind::ShakePosition, obj, duration, [&](Record& r) {
        r.strength = strength;
        r.count = vibrato;
        // Stored as given, in degrees, without the clamp that punches apply to this field.
        r.power = randomness;
        r.snapping = snapping;
        r.fadeOut = fadeOut;
    });
}

Tween Tween::ShakePosition(TweenTarget obj, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return ShakePosition(obj, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping,
                         fadeOut);
}

Tween Tween::ShakeScale(TweenTarget obj, float duration, Vec3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    return Make(Kind::ShakeScale, obj, duration, [&](Record& r) {
        r.strength = strength;
        r.count = vibrato;
        r.power = randomness;
        r.fadeOut = fadeOut;
    });
}

Tween Tween::ShakeScale(TweenTarget obj, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return ShakeScale(obj, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tween::MakeValue(std::function<float()> g, std::function<void(float)> s, float to, float d) {
    TweenSystem& sys = TweenSystem::Current();
    // No target object is passed, so nothing ties the tween to a scene object until SetOwner or
    // SetTarget is called.
    Tween t = sys.Create(Kind::Float, {}, d);
    sys.Get(t)->end = {to, 0, 0};
    auto& ex = sys.ExtrasOf(t);
    // The getter is only stored here, not called, so the start value is not fixed when the tween
    // is made.
    ex.getFloat = std::move(g);
    ex.setFloat = std::move(s);
    return t;
}

Tween Tween::MakeValue(std::function<int()> g, std::function<void(int)> s, int to, float d) {
    TweenSystem& sys = TweenSystem::Current();
    Tween t = sys.Create(Kind::Int, {}, d);
    // The end value is kept as a float, which holds every whole number exactly up to 16,777,216.
    sys.Get(t)->end = {static_cast<float>(to), 0, 0};
    auto& ex = sys.ExtrasOf(t);
    ex.getInt = std::move(g);
    ex.setInt = std::move(s);
    return t;
}

Tween Tween::MakeValue(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 to, float d) {
    TweenSystem& sys = TweenSystem::Current();
    Tween t = sys.Create(Kind::Vector, {}, d);
    sys.Get(t)->end = to;
    auto& ex = sys.ExtrasOf(t);
    ex.getVec = std::move(g);
    ex.setVec = std::move(s);
    return t;
}

Tween Tween::MakeValue(std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    // Shares the path of ToColor, so colours made either way are stored alike.
    return ToColor(std::move(g), std::move(s), to, d);
}

Tween Tween::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                     float duration) {
    TweenSystem& sys = TweenSystem::Current();
    Tween t = sys.Create(Kind::Color, {}, duration);
    Record& r = *sys.Get(t);
    // A colour has four channels and end only three, so alpha goes into endW.
    r.end = {to.r, to.g, to.b};
    r.endW = to.a;
    auto& ex = sys.ExtrasOf(t);
    ex.getColor = std::move(getter);
    ex.setColor = std::move(setter);
    return t;
}

Tween Tween::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                  float duration) {
    TweenSystem& sys = TweenSystem::Current();
    Tween t = sys.Create(Kind::Alpha, {}, duration);
    // Only alpha gets an end value. The Alpha kind, unlike Color, has no target for the other
    // channels.
    sys.Get(t)->endW = alpha;
    auto& ex = sys.ExtrasOf(t);
    ex.getColor = std::move(getter);
    ex.setColor = std::move(setter);
    return t;
}

// ---------------------------------------------------------------- settings

Tween Tween::SetEase(Ease ease) const {
    // Leaves the overshoot alone: a value given earlier through the other overload stays in force
    // for a later back curve.
    if (Hot* h = FindHot(*this)) h->ease = ease;
    return *this;
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    if (Record* r = Find(*this)) {
        // The ease lives in the Hot part and the overshoot in the Record, so both are written.
        TweenSystem::Current().HotOf(*this).ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Ignored once the tween has started, since the wait is then over. Negative delays become 0.
    if (Record* r = Find(*this); r && !Started(*this)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (Record* r = Find(*this)) {
        // Any negative count means endless and 0 means one run: -5 is stored as -1, 0 as 1, and 3
        // stays 3.
        r->loops = count < 0 ? kInfiniteLoops : std::max(1, count);
        // A tween inside a sequence has to end for the timeline to have a length, so an endless
        // count falls back to one run.
        if (r->parent >= 0 && r->loops < 0) r->loops = 1;
        Hot& h = TweenSystem::Current().HotOf(*this);
        // The flag is cleared as well as set, so a later call with Restart undoes an earlier Yoyo.
        if (type == LoopType::Yoyo)
            h.flags |= TweenSystem::kYoyo;
        else
            h.flags &= static_cast<uint8_t>(~TweenSystem::kYoyo);
    }
    return *this;
}

Tween Tween::SetId(int id) const {
    if (Record* r = Find(*this)) {
        r->intId = id;
        // Any int may be an id, 0 included, so a separate flag records that one was set.
        r->hasIntId = true;
    }
    return *this;
}

Tween Tween::SetId(std::string_view id) const {
    // Stored apart from the int id, so a tween can carry one of each.
    if (Record* r = Find(*this)) r->stringId = TweenSystem::Current().InternId(id);
    return *this;
}

Tween Tween::SetOwner(const Component* owner) const {
    // A null owner becomes an empty reference, which takes away an owner set before.
    return SetOwner(owner ? owner->Self() : Ref<Component>());
}

Tween Tween::SetOwner(Ref<Component> owner) const {
    if (Record* r = Find(*this)) {
        TweenSystem& sys = TweenSystem::Current();
        // Replaces an earlier owner. With an empty handle the rule below turns off again, so the
        // tween no longer ends with any owner.
        r->owner = owner.handle();
        // A setter may write into the owner, so value tweens end with it.
        r->killWithOwner = IsValueKind(sys.HotOf(*this).kind) && !owner.handle().empty();
        sys.Refresh(*this);
    }
    return *this;
}

// Used by the component forms of ToColor and Fade. The link is kept apart from the owner, so a
// caller can still chain SetOwner with another component without losing it.
Tween Tween::SetOwnerLink(Ref<Component> link) const {
    if (Record* r = Find(*this)) {
        r->link = link.handle();
        TweenSystem::Current().Refresh(*this);
    }
    return *this;
}

Tween Tween::SetTarget(TweenTarget obj) const {
    // Transform tweens keep the target they were made with, because it is the object they change.
    // For the kinds accepted here the target is only something to be bound to.
    if (Hot* h = FindHot(*this); h && (IsValueKind(h->kind) || h->kind == Kind::Sequence))
        h->target = obj.ref.handle();
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    // The start value is taken when the tween starts, so a change after that would come too late
    // to count.
    if (Record* r = Find(*this); r && !Started(*this)) r->relative = relative;
    return *this;
}

Tween Tween::From() const {
    // Bound to the same moment as SetRelative. No setting turns it off again.
    if (Record* r = Find(*this); r && !Started(*this)) r->from = true;
    return *this;
}

namespace {

// The member pointer picks which stored function to replace. There is one slot for each event, so
// a second OnComplete replaces the first instead of adding to it.
Tween SetCallback(Tween t, std::function<void()> TweenSystem::Extras::*which, std::function<void()> fn) {
    if (Find(t)) {
        TweenSystem& sys = TweenSystem::Current();
        // Extras are fetched only for a tween found alive; for a dead handle the function is
        // simply dropped.
        sys.ExtrasOf(t).*which = std::move(fn);
        sys.Refresh(t);
    }
    return t;
}

}  // namespace

Tween Tween::OnStart(std::function<void()> fn) const {
    return SetCallback(*this, &TweenSystem::Extras::onStart, std::move(fn));
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    return SetCallback(*this, &TweenSystem::Extras::onUpdate, std::move(fn));
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    return SetCallback(*this, &TweenSystem::Extras::onComplete, std::move(fn));
}

// ---------------------------------------------------------------- control and queries

void Tween::Pause() const {
    // Sets one bit and leaves the rest, so pausing twice is the same as pausing once, and a single
    // Play resumes.
    if (Hot* h = FindHot(*this)) h->flags |= TweenSystem::kPaused;
}

void Tween::Play() const {
    if (Hot* h = FindHot(*this)) h->flags &= static_cast<uint8_t>(~TweenSystem::kPaused);
}

void Tween::Kill() const {
    if (TweenSystem* s = TweenSystem::CurrentOrNull()) s->Kill(*this);
}

void Tween::Complete() const {
    if (TweenSystem* s = TweenSystem::CurrentOrNull()) s->Complete(*this);
}

bool Tween::IsActive() const {
    // A paused tween still counts as active.
    return Find(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    Hot* h = FindHot(*this);
    // Only the pause flag is tested, so a tween that has not started yet also reads as playing.
    return h && !(h->flags & TweenSystem::kPaused);
}

float Tween::Duration() const {
    Hot* h = FindHot(*this);
    // A dead handle and a tween of zero length both give 0; IsActive tells them apart.
    return h ? h->duration : 0.0f;
}

float Tween::Elapsed() const {
    Hot* h = FindHot(*this);
    return h ? static_cast<float>(h->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    Hot* h = FindHot(*this);
    // Reads 0 once the tween has ended, so the final count has to be taken while it is still
    // alive.
    return h ? h->loopsDone : 0;
}

}  // namespace host
