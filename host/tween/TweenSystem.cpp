/*
 * Steps tweens once a frame. A tween is one index into parallel arrays: a hot line for stepping, a
 * record of settings, and optional extras that hold callbacks and accessors. Update walks the
 * active list and sends a tween either straight to Run or first through Advance, which handles the
 * delay, the ties to other objects and Start. Start turns settings into absolute values, Pack
 * copies them to the hot line, and Apply writes the eased result; sequences place their children
 * through EvaluateTimeline instead. User code may kill or create tweens, so serials are checked
 * and pointers fetched again after it has run.
 */
#include "host/tween/TweenSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "host/core/Component.h"
#include "host/core/Fault.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace host {

namespace {

// Floating sums of frame times land a hair short of a duration; this much counts as there.
constexpr double kTimeEpsilon = 1e-5;

uint32_t g_nextSerial = 1;  // unique for the whole process, so stale handles never match

// Steps over 0 when the counter wraps, because serial 0 marks a free slot and an empty handle:
// after 4294967295 comes 1.
uint32_t NextSerial() {
    uint32_t s = g_nextSerial++;
    if (g_nextSerial == 0) g_nextSerial = 1;
    return s;
}

// An index into `items`: a recycled one from `free`, else a new default-constructed element.
template <class Container>
uint32_t TakeSlot(Container& items, std::vector<uint32_t>& free) {
    // The slot freed last is reused first. Its content is not reset here: extras are emptied when
    // they are freed, while CreateSequence clears a timeline after taking it.
    if (!free.empty()) {
        uint32_t i = free.back();
        free.pop_back();
        return i;
    }
    items.emplace_back();
    return static_cast<uint32_t>(items.size() - 1);
}

// Used for snapping. std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
Vec3 Round(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Takes from `v` the axes whose bit is set (1 for x, 2 for y, 4 for z) and keeps `current` on the
// others. A mask of 2 replaces y alone; 7 gives `v` whole.
Vec3 Merge(Vec3 current, Vec3 v, uint8_t axes) {
    if (axes & 1) current.x = v.x;
    if (axes & 2) current.y = v.y;
    if (axes & 4) current.z = v.z;
    return current;
}

// A hash without state: equal input gives equal output, so ShakePoint can recompute a turning
// point from the seed instead of storing it.
uint64_t Mix(uint64_t x) {  // splitmix64
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result is in [0, 1)
// and cannot round up to 1.
float Unit(uint64_t bits) {
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

// An even height z together with an even angle around the z axis spreads directions evenly over
// the unit sphere. Hashing `h` once more supplies the angle, so one number is enough for both.
Vec3 RandomDirection(uint64_t h) {
    float z = Unit(h) * 2 - 1;
    float a = Unit(Mix(h)) * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Number of swings of a punch or shake: `vibrato` per second, at least two.
int Swings(int vibrato, float duration) {
    // Ten per second over 0.5 s makes 5 swings; over 0.1 s it makes 1, which is raised to 2. With
    // two, a shake still has one turning point between its rest points.
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

// A sine of `swings` half-waves under an envelope that falls in a straight line to zero.
// Half-waves below zero are scaled by elasticity, so 0 removes the swing back. With 4 swings and
// strength 1, e = 0.125 gives 0.875, and e = 0.375 gives -0.625 times elasticity.
Vec3 PunchOffset(Vec3 strength, float e, int swings, float elasticity) {
    // Back and elastic curves leave 0..1; without the clamp the factor 1 - e could turn negative
    // or grow beyond 1.
    e = Clamp01(e);
    float wave = std::sin(e * static_cast<float>(swings) * kPi);
    if (wave < 0) wave *= elasticity;
    return strength * (wave * (1 - e));
}

// The k-th turning point of a shake; points 0 and `swings` are the rest position.
Vec3 ShakePoint(uint32_t seed, int k, int swings, Vec3 strength, float randomness, bool fadeOut) {
    if (k <= 0 || k >= swings) return {};
    // One base direction serves the whole shake, and even points take its reverse, so neighbouring
    // points lie on opposite sides of rest. With randomness 0 the motion is to and fro along one
    // line.
    Vec3 base = RandomDirection(Mix(seed));
    if (k % 2 == 0) base = -base;
    // Hashing `k` in gives each point a turn of its own that can be repeated. ApplyRare asks for
    // the same point as the end of one segment and the start of the next, and a mismatch would
    // make the motion jump.
    uint64_t h = Mix(seed ^ (static_cast<uint64_t>(k) * 0x632be59bd9b4e019ULL));
    Vec3 axis = Cross(base, RandomDirection(h));
    // The cross product of nearly parallel vectors is too short to normalize, so the up axis is
    // tried next, and the right axis when the base direction itself lies along up.
    if (axis.sqrMagnitude() < 1e-8f) axis = Cross(base, Vec3::up());
    if (axis.sqrMagnitude() < 1e-8f) axis = Vec3::right();
    // The turn lies between -randomness and +randomness degrees: a unit value of 0.75 with
    // randomness 90 gives 45.
    float angle = (Unit(Mix(h + 1)) * 2 - 1) * Clamp(randomness, 0, 180);
    Vec3 dir = Quat::AngleAxis(angle, axis.normalized()) * base;
    // With 5 swings and fading, point 1 keeps 0.8 of the strength and point 4 keeps 0.2.
    float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(swings) : 1;
    return Scale(dir, strength) * fade;
}

// These kinds write through a user setter instead of a transform, so a tween of such a kind may be
// gone when Apply returns.
bool IsValueKind(TweenSystem::Kind k) {
    using K = TweenSystem::Kind;
    return k == K::Float || k == K::Int || k == K::Vector || k == K::Color || k == K::Alpha;
}

}  // namespace

// Marks user code running; released callbacks and accessors are freed once none is.
class TweenSystem::CallbackScope {
public:
    explicit CallbackScope(TweenSystem& s) : s_(s) { ++s_.callbackDepth_; }
    ~CallbackScope() {
        // Scopes nest, for example when a callback completes another tween. Freeing waits for the
        // outermost one, since the functions of the outer callbacks are still running until then.
        if (--s_.callbackDepth_ == 0) s_.FlushReleases();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    TweenSystem& s_;
};

// Drops the stored functions with their captured state, whose destructors may be user code. For
// that reason Release puts this off while a callback runs.
void TweenSystem::Extras::Reset() {
    *this = Extras{};
}

TweenSystem::TweenSystem(World& world) : world_(world) {
    // The hook captures `this`, so the system must keep its address, and the destructor must
    // remove the hook by the id kept here.
    hookId_ = world_.AddStageHook(Stage::Tweens, 0, [this] { Update(world_.time().deltaTime); });
}

TweenSystem::~TweenSystem() {
    world_.RemoveStageHook(hookId_);
}

TweenSystem& TweenSystem::Current() {
    return World::Current().Extension<TweenSystem>();
}

TweenSystem* TweenSystem::CurrentOrNull() {
    World* w = World::CurrentOrNull();
    return w ? w->FindExtension<TweenSystem>() : nullptr;
}

// ---------------------------------------------------------------- making

Tween TweenSystem::Create(Kind kind, Ref<GameObject> target, float duration) {
    uint32_t i;
    if (!freeRecords_.empty()) {
        i = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        // records_, hot_ and extrasOf_ grow in step, so one index is good for all three.
        i = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        hot_.emplace_back();
        extrasOf_.push_back(-1);
    }
    // A recycled slot still holds the settings of its last tween; both parts are reset before use.
    records_[i] = Record{};
    Hot& h = hot_[i];
    h = Hot{};
    // The new serial is what makes handles to the slot's former tween read as dead.
    h.serial = NextSerial();
    h.kind = kind;
    h.target = target.handle();
    // Infinite, NaN and negative durations become 0. Such a tween lands on its end value in its
    // first step.
    h.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    // This may happen in the middle of Update, which walks only the entries it counted at its
    // start, so a tween made in a callback takes its first step in a later Update.
    active_.push_back({i, h.serial});
    ++live_;
    return Tween(i, h.serial);
}

TweenSystem::Record* TweenSystem::Get(Tween t) {
    // Serial 0 is ruled out first because free slots carry it too. The pointer goes into records_,
    // which moves when it grows, so fetch it again after user code or Create.
    return t.serial() != 0 && Valid(t.index(), t.serial()) ? &records_[t.index()] : nullptr;
}

// Rebuilds the two derived flags. Needed after a change to the link, killWithOwner or the
// callbacks: without kWatched, Update skips the checks on links, and without kCallbacks, Finish
// does not fire anything.
void TweenSystem::Refresh(Tween t) {
    const Record* r = Get(t);
    if (!r) return;
    Hot& h = hot_[t.index()];
    h.flags &= static_cast<uint8_t>(~(kWatched | kCallbacks));
    if (!r->link.empty() || r->killWithOwner) h.flags |= kWatched;
    if (const int32_t x = extrasOf_[t.index()]; x >= 0) {
        const Extras& ex = extras_[static_cast<size_t>(x)];
        if (ex.onStart || ex.onUpdate || ex.onComplete) h.flags |= kCallbacks;
    }
}

TweenSystem::Extras& TweenSystem::ExtrasOf(Tween t) {
    // Extras are made on first use, so a plain transform tween takes no slot for them. The handle
    // must be live, because it is not checked here.
    int32_t& x = extrasOf_[t.index()];
    if (x < 0) x = static_cast<int32_t>(TakeSlot(extras_, freeExtras_));
    return extras_[static_cast<size_t>(x)];
}

// Numbers run from 1 in the order of first use, so size() + 1 is free as long as entries stay in
// the table. Killing and pausing by string only look up, so an unknown id adds nothing.
uint32_t TweenSystem::InternId(std::string_view id) {
    auto it = stringIds_.find(id);
    if (it != stringIds_.end()) return it->second;
    auto n = static_cast<uint32_t>(stringIds_.size() + 1);
    stringIds_.emplace(std::string(id), n);
    return n;
}

// ---------------------------------------------------------------- sequences

Sequence TweenSystem::CreateSequence() {
    // A sequence is a tween without a target whose duration starts at 0 and grows as items are
    // added.
    Tween t = Create(Kind::Sequence, {}, 0);
    uint32_t tl = TakeSlot(timelines_, freeTimelines_);
    Timeline& line = timelines_[tl];
    // A recycled timeline keeps its item buffer, but the old times must go, or the first Join
    // would start at the former lastStart.
    line.items.clear();
    line.duration = 0;
    line.lastStart = 0;
    line.sorted = true;
    records_[t.index()].sequence = static_cast<int32_t>(tl);
    return Sequence(t);
}

bool TweenSystem::AddToSequence(Sequence seq, Tween child, double at, bool join) {
    // Hands the child over to the sequence. The checks come before the first write, so a refused
    // child goes on as a tween of its own.
    Record* s = Get(seq);
    Record* c = Get(child);
    if (!s || !c || hot_[seq.index()].kind != Kind::Sequence || seq == child) return false;
    Hot& sh = hot_[seq.index()];
    Hot& ch = hot_[child.index()];
    if (ch.kind == Kind::Sequence) {
        Log::Warning("tween: a sequence cannot hold another sequence");
        return false;
    }
    // A started child has already taken its start value, one with a parent would be driven twice,
    // and a started sequence has already sorted its items.
    if ((sh.flags & kStarted) || (ch.flags & kStarted) || c->parent >= 0) {
        Log::Warning("tween: only tweens that have not started can join a sequence that has not started");
        return false;
    }
    Timeline& line = timelines_[static_cast<size_t>(s->sequence)];
    if (c->loops < 0) c->loops = 1;  // an endless tween would never let the sequence end
    c->parent = static_cast<int32_t>(seq.index());
    c->parentSerial = seq.serial();
    // From here on Update skips the child, and only EvaluateTimeline moves it.
    ch.flags |= kChild;
    double start = join ? line.lastStart : std::max(0.0, at);
    // The child's whole time on the timeline: a delay of 0.5 s, a duration of 1 s and 3 loops make
    // 3.5 s. Loop counts of 0 and 1 both count as one run.
    double span = c->delay + static_cast<double>(ch.duration) * std::max(1, c->loops);
    // An item placed before its predecessor only marks the list as unsorted; the sort waits for
    // Start, once the items are complete.
    if (!line.items.empty() && start < line.items.back().at) line.sorted = false;
    line.items.push_back({start, child.index(), child.serial(), false});
    // Callbacks and intervals leave lastStart alone, so a Join after them still goes with the last
    // tween.
    line.lastStart = start;
    // An item that ends inside the present timeline does not shorten it: a 1 s tween inserted at 0
    // leaves a 3 s sequence at 3 s.
    line.duration = std::max(line.duration, start + span);
    sh.duration = static_cast<float>(line.duration);
    return true;
}

bool TweenSystem::AddCallback(Sequence seq, std::function<void()> fn, double at) {
    Record* s = Get(seq);
    // Refused once the sequence has started, because a late item would miss the sort done in
    // Start.
    if (!s || hot_[seq.index()].kind != Kind::Sequence || (hot_[seq.index()].flags & kStarted)) return false;
    uint32_t cb;
    if (!freeCallbacks_.empty()) {
        cb = freeCallbacks_.back();
        freeCallbacks_.pop_back();
    } else {
        cb = static_cast<uint32_t>(callbacks_.size());
        callbacks_.emplace_back();
    }
    callbacks_[cb] = std::move(fn);
    Timeline& line = timelines_[static_cast<size_t>(s->sequence)];
    at = std::max(0.0, at);
    if (!line.items.empty() && at < line.items.back().at) line.sorted = false;
    // Serial 0 marks the item as a callback, whose index then points into callbacks_ instead of
    // records_. Live tweens cannot have that serial, so the two do not mix.
    line.items.push_back({at, cb, 0, false});
    // A callback beyond the end stretches the sequence, otherwise the position would not reach it.
    line.duration = std::max(line.duration, at);
    hot_[seq.index()].duration = static_cast<float>(line.duration);
    return true;
}

void TweenSystem::AddInterval(Sequence seq, double seconds) {
    Record* s = Get(seq);
    if (!s || hot_[seq.index()].kind != Kind::Sequence || (hot_[seq.index()].flags & kStarted)) return;
    Timeline& line = timelines_[static_cast<size_t>(s->sequence)];
    // A pause is not an item; it just moves the end of the timeline. Negative lengths count as 0.
    line.duration += std::max(0.0, seconds);
    hot_[seq.index()].duration = static_cast<float>(line.duration);
}

// ---------------------------------------------------------------- releasing

void TweenSystem::Release(uint32_t i) {
    // Frees the slot at once but leaves its entry in active_. That entry no longer matches the
    // serial and is dropped by the sweep at the end of Update.
    Record& r = records_[i];
    // Releasing a slot twice would list it as free twice, and two tweens would then share it.
    if (hot_[i].serial == 0) return;
    hot_[i].serial = 0;
    --live_;
    released_ = true;
    // The indices are copied out and the slot is detached before anything is destroyed. A
    // destructor run below may start a new tween, which could take this very slot.
    const int32_t ex = extrasOf_[i];
    const int32_t tl = r.sequence;
    extrasOf_[i] = -1;
    r.sequence = -1;
    freeRecords_.push_back(i);
    if (ex >= 0) {
        // The function now running may be stored in these extras. Destroying it would pull its
        // captures away from under it, so the slot waits for FlushReleases.
        if (callbackDepth_ > 0) {
            releasedExtras_.push_back(static_cast<uint32_t>(ex));
        } else {
            extras_[static_cast<size_t>(ex)].Reset();
            freeExtras_.push_back(static_cast<uint32_t>(ex));
        }
    }
    if (tl >= 0) {
        auto& items = timelines_[static_cast<size_t>(tl)].items;
        for (size_t k = 0; k < items.size(); ++k) {
            const SequenceItem item = items[k];
            // Callbacks give back their slot; tweens are released in turn, so killing a sequence
            // ends its children. A child killed earlier fails the serial check, even if its slot
            // has a new tenant.
            if (item.serial == 0) {
                if (callbackDepth_ > 0) {
                    releasedCallbacks_.push_back(item.index);
                } else {
                    callbacks_[item.index] = nullptr;
                    freeCallbacks_.push_back(item.index);
                }
            } else if (Valid(item.index, item.serial)) {
                Release(item.index);
            }
        }
        timelines_[static_cast<size_t>(tl)].items.clear();
        freeTimelines_.push_back(static_cast<uint32_t>(tl));
    }
}

void TweenSystem::FlushReleases() {
    // Freeing may run destructors of captured state; keep them out of the running callbacks.
    while (!releasedExtras_.empty() || !releasedCallbacks_.empty()) {
        // The index is popped before the reset because destructors may release more tweens and add
        // to these lists. The slot is listed as free only once emptied, so it cannot be handed out
        // half cleared.
        if (!releasedExtras_.empty()) {
            uint32_t ex = releasedExtras_.back();
            releasedExtras_.pop_back();
            extras_[ex].Reset();
            freeExtras_.push_back(ex);
        } else {
            uint32_t cb = releasedCallbacks_.back();
            releasedCallbacks_.pop_back();
            callbacks_[cb] = nullptr;
            freeCallbacks_.push_back(cb);
        }
    }
}

// ---------------------------------------------------------------- liveness and callbacks

bool TweenSystem::OwnerAlive(const Record& r) const {
    // No owner counts as alive. An owner that is being destroyed or has faulted counts as gone
    // although it can still be resolved.
    if (r.owner.empty()) return true;
    Component* c = world_.ResolveComponent(r.owner);
    return c && !c->destroying() && !c->faulted();
}

bool TweenSystem::LinksAlive(uint32_t i) const {
    // Three ties can end a tween: its target object, its link, and the owner if killWithOwner is
    // set. Without that flag a dead owner only silences the callbacks. Empty handles stand for
    // ties not in use.
    const Record& r = records_[i];
    const Handle target = hot_[i].target;
    if (!target.empty() && !world_.Resolve(target)) return false;
    if (!r.link.empty() && !world_.ResolveComponent(r.link)) return false;
    if (r.killWithOwner && !OwnerAlive(r)) return false;
    return true;
}

// Runs one callback if it is set and the owner is alive. It may kill this tween or create others,
// so callers check the serial before they touch the slot again.
void TweenSystem::Fire(uint32_t i, std::function<void()> Extras::*which) {
    const Record& r = records_[i];
    const int32_t x = extrasOf_[i];
    if (x < 0) return;
    std::function<void()>& fn = extras_[static_cast<size_t>(x)].*which;
    if (!fn || !OwnerAlive(r)) return;
    // Keeps the extras, and with them `fn`, in place even if the callback kills its own tween.
    CallbackScope scope(*this);
    RunGuarded(world_.ResolveComponent(r.owner), fn);
}

// ---------------------------------------------------------------- starting and applying

bool TweenSystem::Start(uint32_t i) {
    // Combines the settings with the target's present state into absolute values and packs them.
    // On false the caller releases the tween, but only if it is still valid, since a getter may
    // already have killed it.
    Record* r = &records_[i];
    const uint32_t serial = hot_[i].serial;
    const Kind kind = hot_[i].kind;
    // Set before a getter runs, so that user code cannot put the half-started tween into a
    // sequence.
    hot_[i].flags |= kStarted;
    const Handle target = hot_[i].target;
    GameObject* obj = target.empty() ? nullptr : world_.Resolve(target);
    // The offset is added before the ends are swapped. With current value 2, a given value of 3
    // and both flags set, the tween runs from 5 to 2.
    auto finish = [&](auto& a, auto& b) {
        if (r->relative) b = a + b;
        if (r->from) std::swap(a, b);
    };
    switch (kind) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::Scale:
        case Kind::Jump: {
            if (!obj) return false;
            Transform& tf = obj->transform();
            Vec3 cur = kind == Kind::Move || kind == Kind::Jump ? tf.position()
                       : kind == Kind::LocalMove                ? tf.localPosition()
                                                                : tf.localScale();
            r->start = cur;
            // Axes outside the mask get the current value at both ends. A y-only move to 5 from
            // (1, 2, 3) ends at (1, 5, 3), or at (1, 7, 3) when relative.
            if (r->relative)
                r->end = Merge(cur, cur + r->end, r->axes);
            else
                r->end = Merge(cur, r->end, r->axes);
            if (r->from) std::swap(r->start, r->end);
            break;
        }
        case Kind::Rotate:
        case Kind::LocalRotate: {
            if (!obj) return false;
            Transform& tf = obj->transform();
            const bool local = kind == Kind::LocalRotate;
            r->q0 = local ? tf.localRotation() : tf.rotation();
            Vec3 e0 = r->q0.eulerAngles();
            switch (r->rotateMode) {
                case RotateMode::Fast:
                    r->q1 = Quat::Euler(r->relative ? e0 + r->end : r->end);
                    if (r->from) std::swap(r->q0, r->q1);
                    break;
                // Stays in Euler numbers, because a quaternion cannot tell 720 degrees from 0.
                case RotateMode::FastBeyond360:
                    r->start = e0;
                    if (r->relative) r->end = e0 + r->end;
                    if (r->from) std::swap(r->start, r->end);
                    break;
                case RotateMode::LocalAxisAdd:
                    // Starts with the turn already added and then adds its negative: with (0, 90,
                    // 0) the object begins 90 degrees ahead and turns back by 90.
                    if (r->from) {
                        r->q0 = r->q0 * Quat::Euler(r->end);
                        r->end = -r->end;
                    }
                    break;
            }
            break;
        }
        case Kind::LookAt: {
            if (!obj) return false;
            Transform& tf = obj->transform();
            r->q0 = tf.rotation();
            Vec3 dir = r->end - tf.position();
            // For look-at tweens the record's strength field holds the up vector. A point at the
            // object's own position gives no direction, so the rotation is kept.
            r->q1 = dir.sqrMagnitude() < 1e-12f ? r->q0 : Quat::LookRotation(dir, r->strength);
            if (r->axis != AxisConstraint::None) {
                // Only the chosen Euler angle follows the look direction; the other two stay as
                // they are now.
                Vec3 e0 = r->q0.eulerAngles(), e1 = r->q1.eulerAngles(), e = e0;
                if (r->axis == AxisConstraint::X) e.x = e0.x + DeltaAngle(e0.x, e1.x);
                if (r->axis == AxisConstraint::Y) e.y = e0.y + DeltaAngle(e0.y, e1.y);
                if (r->axis == AxisConstraint::Z) e.z = e0.z + DeltaAngle(e0.z, e1.z);
                r->q1 = Quat::Euler(e);
            }
            if (r->from) std::swap(r->q0, r->q1);
            break;
        }
        case Kind::PunchScale:
        case Kind::ShakeScale:
            if (!obj) return false;
            // The value found now is the one the effect springs back to. Punches and shakes do not
            // use the relative and from settings.
            r->start = obj->transform().localScale();
            break;
        case Kind::PunchPosition:
        case Kind::ShakePosition:
            if (!obj) return false;
            r->start = obj->transform().localPosition();
            break;
        case Kind::Float:
        case Kind::Int:
        case Kind::Vector:
        case Kind::Color:
        case Kind::Alpha: {
            if (extrasOf_[i] < 0) return false;
            Extras& ex = extras_[static_cast<size_t>(extrasOf_[i])];
            Vec3 v{};
            float w = 0;
            {
                // The getter is user code, so it runs guarded and inside a scope that holds back
                // the freeing of the extras it lives in.
                CallbackScope scope(*this);
                RunGuarded(world_.ResolveComponent(r->owner), [&] {
                    if (kind == Kind::Float && ex.getFloat) v.x = ex.getFloat();
                    if (kind == Kind::Int && ex.getInt) v.x = static_cast<float>(ex.getInt());
                    if (kind == Kind::Vector && ex.getVec) v = ex.getVec();
                    if ((kind == Kind::Color || kind == Kind::Alpha) && ex.getColor) {
                        Color c = ex.getColor();
                        // Red, green and blue travel in the vector and alpha in `w`; float and int
                        // values use x alone.
                        v = {c.r, c.g, c.b};
                        w = c.a;
                    }
                });
            }
            // The getter may have killed this tween, or created others and so moved records_.
            // Hence the serial check and the new pointer.
            if (!Valid(i, serial)) return false;
            r = &records_[i];
            r->start = v;
            r->startW = w;
            finish(r->start, r->end);
            // Alpha lies outside the vector and needs the same offset-then-swap order by hand.
            if (r->relative) r->endW = r->startW + r->endW;
            if (r->from) std::swap(r->startW, r->endW);
            break;
        }
        case Kind::Sequence: {
            Timeline& line = timelines_[static_cast<size_t>(r->sequence)];
            if (!line.sorted) {
                // Stability matters: items with equal times keep the order in which they were
                // added, which decides who writes last.
                std::stable_sort(line.items.begin(), line.items.end(),
                                 [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
                line.sorted = true;
            }
            break;
        }
    }
    // One draw per shake fixes its whole pattern, so later steps do not touch the world's random
    // source.
    if (kind == Kind::ShakePosition || kind == Kind::ShakeScale) r->seed = world_.random().NextU32();
    Pack(i);
    return true;
}

// What the updates of a started tween work with, by kind, into its hot line:
//   moves, scales, values:  a start, b end (colours: a4 and b4 the alpha)
//   jumps:                  a start, b end, a4 power, b4 jumps
//   rotations, look-at:     (a, a4) and (b, b4) the rotations; FastBeyond360: a, b Euler angles;
//                           LocalAxisAdd: (a, a4) the start rotation, b the Euler angles added
//   punches:                a start, b strength, a4 swings, b4 elasticity
//   shakes:                 a start, a4 swings (the pattern stays in the record)
void TweenSystem::Pack(uint32_t i) {
    const Record& r = records_[i];
    Hot& h = hot_[i];
    auto quats = [&h](Quat p, Quat q) {
        h.a = {p.x, p.y, p.z};
        h.a4 = p.w;
        h.b = {q.x, q.y, q.z};
        h.b4 = q.w;
    };
    // The axis mask for moves and scales; rotations overwrite it with their rotate mode below.
    h.mode = r.axes;
    if (r.snapping) h.flags |= kSnapping;
    switch (h.kind) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::Scale:
        case Kind::Float:
        case Kind::Int:
        case Kind::Vector:
        case Kind::Color:
        case Kind::Alpha:
            h.a = r.start;
            h.b = r.end;
            h.a4 = r.startW;
            h.b4 = r.endW;
            break;
        case Kind::Jump:
            h.a = r.start;
            h.b = r.end;
            h.a4 = r.power;
            h.b4 = static_cast<float>(r.count);
            break;
        case Kind::Rotate:
        case Kind::LocalRotate:
            h.mode = static_cast<uint8_t>(r.rotateMode);
            if (r.rotateMode == RotateMode::FastBeyond360) {
                h.a = r.start;
                h.b = r.end;
            } else {
                quats(r.q0, r.q1);
                // The second rotation is not used in this mode, so its place takes the angles to
                // add.
                if (r.rotateMode == RotateMode::LocalAxisAdd) h.b = r.end;
            }
            break;
        case Kind::LookAt:
            quats(r.q0, r.q1);
            break;
        case Kind::PunchScale:
        case Kind::PunchPosition:
            h.a = r.start;
            h.b = r.strength;
            // Counted once here, so that each step only reads the number.
            h.a4 = static_cast<float>(Swings(r.count, h.duration));
            h.b4 = r.power;
            break;
        case Kind::ShakeScale:
        case Kind::ShakePosition:
            h.a = r.start;
            h.a4 = static_cast<float>(Swings(r.count, h.duration));
            break;
        case Kind::Sequence:
            break;
    }
}

// The two cheapest curves are computed in place: OutQuad at 0.5 gives 0.5 * 1.5 = 0.75. Only the
// Back curves need the overshoot, which costs a read of the record.
inline float TweenSystem::Eased(uint32_t i, const Hot& h, float u) const {
    switch (h.ease) {
        case Ease::OutQuad: {
            const float c = Clamp01(u);
            return c * (2 - c);
        }
        case Ease::Linear:
            return Clamp01(u);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return EaseValue(h.ease, u, records_[i].overshoot);
        default:
            return EaseValue(h.ease, u);
    }
}

// Writes the value for loop progress `u`. A sequence has no value of its own; its children are
// placed by EvaluateTimeline.
inline void TweenSystem::Apply(uint32_t i, float u, GameObject* obj) {
    const Hot& h = hot_[i];
    if (h.kind == Kind::Sequence) return;
    const float e = Eased(i, h, u);
    // Must come before the test of `obj`, which is null for value tweens without a target.
    if (IsValueKind(h.kind)) {
        ApplyValue(i, e);
        return;
    }
    if (!obj) return;
    Transform& tf = obj->transform();
    switch (h.kind) {
        case Kind::Move: {
            Vec3 v = Lerp(h.a, h.b, e);
            // Axes outside the mask are read afresh at each step, so an x move and a y move can
            // run on one object without undoing each other.
            if (h.mode != 7) v = Merge(tf.position(), v, h.mode);
            // Without a parent, world and local position are the same, so the local write is
            // enough.
            if (obj->parent())
                tf.SetPosition(v);
            else
                tf.SetLocalPosition(v);
            break;
        }
        case Kind::LocalMove: {
            Vec3 v = Lerp(h.a, h.b, e);
            tf.SetLocalPosition(h.mode == 7 ? v : Merge(tf.localPosition(), v, h.mode));
            break;
        }
        case Kind::Scale: {
            Vec3 v = Lerp(h.a, h.b, e);
            tf.SetLocalScale(h.mode == 7 ? v : Merge(tf.localScale(), v, h.mode));
            break;
        }
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quat q;
            switch (static_cast<RotateMode>(h.mode)) {
                case RotateMode::Fast:
                    // Unclamped, so that an overshooting curve turns past the target and comes
                    // back.
                    q = Quat::SlerpUnclamped({h.a.x, h.a.y, h.a.z, h.a4}, {h.b.x, h.b.y, h.b.z, h.b4}, e);
                    break;
                case RotateMode::FastBeyond360:
                    q = Quat::Euler(Lerp(h.a, h.b, e));
                    break;
                case RotateMode::LocalAxisAdd:
                    // The angles are scaled as numbers, so large turns are made in full: (0, 720,
                    // 0) has added 360 degrees at e = 0.5.
                    q = Quat{h.a.x, h.a.y, h.a.z, h.a4} * Quat::Euler(h.b * e);
                    break;
            }
            if (h.kind == Kind::LocalRotate)
                tf.SetLocalRotation(q);
            else
                tf.SetRotation(q);
            break;
        }
        case Kind::PunchScale:
            tf.SetLocalScale(h.a + PunchOffset(h.b, e, static_cast<int>(h.a4), h.b4));
            break;
        default:
            ApplyRare(i, e, u, tf);
            break;
    }
}

void TweenSystem::ApplyRare(uint32_t i, float e, float u, Transform& tf) {
    const Hot& h = hot_[i];
    const bool snap = (h.flags & kSnapping) != 0;
    switch (h.kind) {
        case Kind::LookAt:
            tf.SetRotation(Quat::SlerpUnclamped({h.a.x, h.a.y, h.a.z, h.a4}, {h.b.x, h.b.y, h.b.z, h.b4}, e));
            break;
        case Kind::Jump: {
            Vec3 p = Lerp(h.a, h.b, e);
            const int count = static_cast<int>(h.b4);
            // The arc follows the plain progress `u`, so hops take equal time while the path below
            // them is eased. 4 * ph * (1 - ph) is 0 at take-off and landing and 1 halfway: with
            // power 2 and 2 jumps, u = 0.25 gives ph = 0.5 and a rise of 2. At u = 1 the end point
            // is written as it is.
            if (count > 0 && u < 1) {
                float f = u * static_cast<float>(count);
                float ph = f - std::floor(f);
                p.y += h.a4 * 4 * ph * (1 - ph);
            }
            tf.SetPosition(p);
            break;
        }
        case Kind::PunchPosition: {
            Vec3 v = h.a + PunchOffset(h.b, e, static_cast<int>(h.a4), h.b4);
            // The final position is rounded, not the offset, so the object lands on whole units
            // even if it started between them.
            tf.SetLocalPosition(snap ? Round(v) : v);
            break;
        }
        case Kind::ShakeScale:
        case Kind::ShakePosition: {
            const Record& r = records_[i];
            // The path has `n` straight segments joining n + 1 points. With n = 5 and e = 0.5, x
            // is 2.5, halfway between points 2 and 3.
            const int n = static_cast<int>(h.a4);
            const float x = Clamp01(e) * static_cast<float>(n);
            // At e = 1 the index would be `n`, one too many. The last segment is kept with frac =
            // 1, which is the rest point, so the shake ends where it began.
            const int k = std::min(n - 1, static_cast<int>(x));
            const float frac = x - static_cast<float>(k);
            Vec3 a = ShakePoint(r.seed, k, n, r.strength, r.power, r.fadeOut);
            Vec3 b = ShakePoint(r.seed, k + 1, n, r.strength, r.power, r.fadeOut);
            Vec3 v = h.a + Lerp(a, b, frac);
            if (h.kind == Kind::ShakeScale)
                tf.SetLocalScale(v);
            else
                tf.SetLocalPosition(snap ? Round(v) : v);
            break;
        }
        default:
            break;
    }
}

void TweenSystem::ApplyValue(uint32_t i, float e) {
    const int32_t exi = extrasOf_[i];
    if (exi < 0) return;
    const Hot& h = hot_[i];
    Extras& ex = extras_[static_cast<size_t>(exi)];
    const Vec3 v = Lerp(h.a, h.b, e);
    const float w = Lerp(h.a4, h.b4, e);
    const Kind kind = h.kind;
    // Keeps the extras in place if the setter kills this tween while it runs.
    CallbackScope scope(*this);
    // The accessors are game code: an error stops their owner (host/core/Fault.h).
    try {
        switch (kind) {
            case Kind::Float:
                if (ex.setFloat) ex.setFloat(v.x);
                break;
            case Kind::Int:
                if (ex.setInt) ex.setInt(static_cast<int>(std::lround(v.x)));
                break;
            case Kind::Vector:
                if (ex.setVec) ex.setVec(v);
                break;
            case Kind::Color:
                if (ex.setColor) ex.setColor(Color{v.x, v.y, v.z, w});
                break;
            case Kind::Alpha:
                if (ex.setColor && ex.getColor) {
                    // The colour is read again at each step and only its alpha replaced, so
                    // changes others make to red, green and blue during the fade survive.
                    Color c = ex.getColor();
                    c.a = w;
                    ex.setColor(c);
                }
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        ReportFault(world_.ResolveComponent(records_[i].owner), error.what());
    }
}

// Position within the current loop as 0..1, or 1 when the duration is 0. With yoyo, loops with an
// odd loopsDone are mirrored: 0.25 s into the second 1 s loop gives 0.75.
inline float TweenSystem::Progress(const Hot& h) {
    float u = h.duration > 0 ? static_cast<float>(std::clamp(h.elapsed / h.duration, 0.0, 1.0)) : 1.0f;
    if ((h.flags & kYoyo) && (h.loopsDone & 1)) u = 1 - u;
    return u;
}

// ---------------------------------------------------------------- updating

void TweenSystem::Advance(uint32_t i, double dt) {
    // The longer way, for tweens that have not started or that are watched. Other started tweens
    // go from Update straight to Run.
    const uint32_t serial = hot_[i].serial;
    GameObject* obj = nullptr;
    if (!hot_[i].target.empty() && !(obj = world_.Resolve(hot_[i].target))) {
        Release(i);
        return;
    }
    if ((hot_[i].flags & kWatched) && !LinksAlive(i)) {
        Release(i);
        return;
    }
    Record& r = records_[i];
    if (r.delay > 0) {
        r.delay -= static_cast<float>(dt);
        if (r.delay > kTimeEpsilon) return;
        // Time beyond the delay counts for the tween: with 0.01 s of delay left and a 0.016 s
        // frame it begins 0.006 s in. The max covers a rest of delay smaller than the epsilon.
        dt = std::max(0.0f, -r.delay);
        r.delay = 0;
    }
    if (!(hot_[i].flags & kStarted)) {
        if (!Start(i)) {
            if (Valid(i, serial)) Release(i);
            return;
        }
        Fire(i, &Extras::onStart);
        // The start callback may have killed the tween or destroyed its target, so both are looked
        // up again before the first step.
        if (!Valid(i, serial)) return;
        if (!hot_[i].target.empty() && !(obj = world_.Resolve(hot_[i].target))) {
            Release(i);
            return;
        }
    }
    Run(i, dt, obj);
}

// Moves whole passes from `elapsed` into loopsDone and returns true when the last run is over.
// With duration 1 and 3 loops, an elapsed time of 2.5 becomes loopsDone 2 and 0.5; an elapsed time
// of 3 is pinned to the end of the third run.
bool TweenSystem::Wrap(Hot& h, uint32_t i) {
    const double dur = h.duration;
    // A tween without length ends at once, even with endless loops; this also keeps the division
    // below from dividing by 0.
    if (dur <= 0) {
        h.elapsed = dur;
        return true;
    }
    const int loops = records_[i].loops;
    const int runs = loops < 0 ? INT_MAX : std::max(1, loops);
    double passes = std::floor((h.elapsed + kTimeEpsilon) / dur);
    double left = static_cast<double>(runs) - 1 - h.loopsDone;  // wraps still allowed
    if (passes > left) {
        h.loopsDone = runs - 1;
        h.elapsed = dur;
        return true;
    }
    h.loopsDone += static_cast<int>(passes);
    // The epsilon can count a pass that is a hair short: 0.999995 of 1 s would leave a small
    // negative rest.
    h.elapsed = std::max(0.0, h.elapsed - passes * dur);
    return false;
}

// One frame's step of a started tween: time, loops, the value applied, callbacks.
inline void TweenSystem::Run(uint32_t i, double dt, GameObject* obj) {
    Hot* h = &hot_[i];
    const uint32_t serial = h->serial;
    h->elapsed += dt;
    bool done = false;
    if (h->kind == Kind::Sequence) {
        const double dur = h->duration;
        const int loops = records_[i].loops;
        const int runs = loops < 0 ? INT_MAX : std::max(1, loops);
        // One long frame may cover several passes of a short sequence. Each is played to its end,
        // so that its callbacks fire and its children land, before the rest of the time goes to
        // the next. The guard bounds the work of one frame.
        for (int guard = 0; guard < 10000; ++guard) {
            // Callbacks may create tweens and move hot_, so the pointer is fetched again on each
            // turn.
            h = &hot_[i];
            const bool backwards = (h->flags & kYoyo) && (h->loopsDone & 1);
            if (h->elapsed + kTimeEpsilon < dur) {
                // A backward pass reads the timeline mirrored: 1 s into a 4 s pass is position 3.
                EvaluateTimeline(i, backwards ? dur - h->elapsed : h->elapsed);
                break;
            }
            EvaluateTimeline(i, backwards ? 0 : dur);
            if (!Valid(i, serial)) return;
            h = &hot_[i];
            // A sequence of length 0 ends here even with endless loops, since taking 0 from
            // `elapsed` would get nowhere.
            if (h->loopsDone + 1 >= runs || dur <= 0) {
                done = true;
                h->elapsed = dur;
                break;
            }
            h->elapsed -= dur;
            ++h->loopsDone;
            // Clears the marks of the finished pass, so that callbacks fire and children move
            // again in the next one.
            for (SequenceItem& item : timelines_[static_cast<size_t>(records_[i].sequence)].items) {
                item.fired = false;
                if (item.serial != 0 && Valid(item.index, item.serial))
                    records_[item.index].childDone = false;
            }
        }
        if (!Valid(i, serial)) return;
    } else {
        if (h->elapsed + kTimeEpsilon >= h->duration) done = Wrap(*h, i);
        // A shortcut for the Move case of Apply that must give the same result; mode 7 means that
        // all three axes are tweened.
        if (h->kind == Kind::Move && h->mode == 7 && obj && !obj->parent() &&
            (h->ease == Ease::OutQuad || h->ease == Ease::Linear)) {
            // The common case in one piece: a whole-vector move of a root object.
            const float c = Clamp01(Progress(*h));
            obj->transform().SetLocalPosition(Lerp(h->a, h->b, h->ease == Ease::OutQuad ? c * (2 - c) : c));
        } else {
            // Read before Apply, because a setter may create tweens and leave `h` pointing at
            // moved memory.
            const bool value = IsValueKind(h->kind);
            Apply(i, Progress(*h), obj);
            if (value && !Valid(i, serial)) return;  // a setter ended it
        }
    }
    Finish(i, done);
}

// After a step: the update callback, and the end when the tween is done.
inline void TweenSystem::Finish(uint32_t i, bool done) {
    // Without callbacks no user code runs here, so the tween can be released without another
    // serial check.
    if (!(hot_[i].flags & kCallbacks)) {
        if (done) Release(i);
        return;
    }
    FireAfterStep(i, done);
}

void TweenSystem::FireAfterStep(uint32_t i, bool done) {
    const uint32_t serial = hot_[i].serial;
    // On the last step the update callback comes first, then completion. The tween is still alive
    // in both, so its handle reads as active there, and it is released only afterwards.
    Fire(i, &Extras::onUpdate);
    if (!done || !Valid(i, serial)) return;
    Fire(i, &Extras::onComplete);
    if (Valid(i, serial)) Release(i);
}

void TweenSystem::Update(float dt) {
    // Tweens made during the walk land beyond this count and wait for the next Update. The list
    // may move as it grows, so entries are read by index and copied.
    const size_t n = active_.size();
    constexpr size_t kAhead = 8;  // what tweens touch is fetched this many tweens ahead
    for (size_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n) __builtin_prefetch(&hot_[active_[k + 2 * kAhead].index]);
        if (k + kAhead < n) {
            // A value tween's setter lives in its extras, a line of its own: fetch it early too.
            const uint32_t ahead = active_[k + kAhead].index;
            const Kind kind = hot_[ahead].kind;
            world_.PrefetchSlot(hot_[ahead].target);
            if (IsValueKind(kind)) {
                if (const int32_t x = extrasOf_[ahead]; x >= 0) {
                    const Extras& ex = extras_[static_cast<size_t>(x)];
                    __builtin_prefetch(kind == Kind::Float    ? static_cast<const void*>(&ex.setFloat)
                                       : kind == Kind::Int    ? static_cast<const void*>(&ex.setInt)
                                       : kind == Kind::Vector ? static_cast<const void*>(&ex.setVec)
                                                              : static_cast<const void*>(&ex.setColor));
                }
            }
        }
        if (k + kAhead / 2 < n) {
            // The target's object around the start of its transform: the parent link just before
            // it (it decides between world and local writes) and the local position and change
            // stamp the step writes, some 50 bytes from there on.
            if (const GameObject* o = world_.Resolve(hot_[active_[k + kAhead / 2].index].target)) {
                const char* from = reinterpret_cast<const char*>(&o->transform()) - sizeof(GameObject*);
                __builtin_prefetch(from);
                __builtin_prefetch(from + 48);
            }
        }
        const ActiveEntry e = active_[k];
        const Hot& h = hot_[e.index];
        // Gone, paused, or driven by its sequence.
        if (h.serial != e.serial || (h.flags & (kPaused | kChild))) continue;
        // Tests two bits at once: only a started and unwatched tween passes on to the short way
        // below.
        if ((h.flags & (kStarted | kWatched)) != kStarted) {
            Advance(e.index, dt);
            continue;
        }
        // Running, with nothing to check but its target.
        GameObject* obj = nullptr;
        if (!h.target.empty() && !(obj = world_.Resolve(h.target))) {
            Release(e.index);
            continue;
        }
        Run(e.index, dt, obj);
    }
    // Squeezes out dead entries in place and keeps the order of the rest, so older tweens still
    // run first. It covers the whole list, not just the first `n`, to keep the tweens added during
    // the walk.
    if (!released_) return;
    released_ = false;
    size_t w = 0;
    for (size_t k = 0; k < active_.size(); ++k) {
        const ActiveEntry e = active_[k];
        if (Valid(e.index, e.serial)) active_[w++] = e;
    }
    active_.resize(w);
}

void TweenSystem::EvaluateTimeline(uint32_t seqIndex, double pos) {
    // Brings callbacks and children to position `pos`. Arrays are indexed afresh on each turn
    // because user code may grow them, and the sequence's serial is checked after each item that
    // can run such code.
    const uint32_t serial = hot_[seqIndex].serial;
    const auto tl = static_cast<size_t>(records_[seqIndex].sequence);
    const bool forward = !((hot_[seqIndex].flags & kYoyo) && (hot_[seqIndex].loopsDone & 1));
    // Backwards, the children run in reverse order, so the earliest one has the last word.
    const size_t n = timelines_[tl].items.size();
    for (size_t j = 0; j < n; ++j) {
        const size_t k = forward ? j : n - 1 - j;
        const SequenceItem item = timelines_[tl].items[k];
        if (item.serial == 0) {
            // Callbacks fire once per forward pass, as soon as the position has reached their
            // time; backward passes skip them.
            if (!forward || item.fired || pos + kTimeEpsilon < item.at) continue;
            // Marked before the call: a callback that completes its own sequence enters this
            // function again and must not be fired a second time.
            timelines_[tl].items[k].fired = true;
            if (!OwnerAlive(records_[seqIndex]) || !callbacks_[item.index]) continue;
            {
                CallbackScope scope(*this);
                RunGuarded(world_.ResolveComponent(records_[seqIndex].owner), callbacks_[item.index]);
            }
            if (!Valid(seqIndex, serial)) return;
            continue;
        }
        if (!Valid(item.index, item.serial)) continue;
        EvaluateChild(item.index, pos - item.at, forward);
        if (!Valid(seqIndex, serial)) return;
    }
}

void TweenSystem::EvaluateChild(uint32_t c, double local, bool forward) {
    // Sets the child's loop and time from its position on the timeline instead of adding frame
    // time, which is what lets a sequence run backwards.
    const uint32_t serial = hot_[c].serial;
    if (hot_[c].flags & kPaused) return;
    GameObject* obj = nullptr;
    const Handle target = hot_[c].target;
    if ((!target.empty() && !(obj = world_.Resolve(target))) ||
        ((hot_[c].flags & kWatched) && !LinksAlive(c))) {
        // Only the child ends when its target or link is gone; the sequence goes on, and its item
        // fails the serial check from then on.
        Release(c);
        return;
    }
    // Time since the child's own delay ran out, negative while it is still waiting.
    const double t = local - records_[c].delay;
    // A child acts only once its turn has come in this pass: forwards from its start, backwards
    // from its end, and until it has landed at the far side of its span.
    if (records_[c].childDone) return;
    // For 2 loops of 1 s, a forward pass waits until t reaches 0, and a backward pass waits until
    // t has come down to 2.
    if (forward ? t < 0 : t > hot_[c].duration * std::max(1, records_[c].loops) + kTimeEpsilon) return;
    if (!(hot_[c].flags & kStarted)) {
        if (!Start(c)) {
            if (Valid(c, serial)) Release(c);
            return;
        }
        Fire(c, &Extras::onStart);
        if (!Valid(c, serial)) return;
        // The start callback may have destroyed the object. Apply does nothing for a transform
        // tween whose object is null.
        obj = target.empty() ? nullptr : world_.Resolve(target);
    }
    Hot& h = hot_[c];
    const int runs = std::max(1, records_[c].loops);
    const double dur = h.duration;
    const double total = dur * runs;
    const double tc = std::clamp(t, 0.0, total);
    const bool ended = t + kTimeEpsilon >= total;
    if (dur <= 0) {
        h.loopsDone = runs - 1;
        h.elapsed = 0;
    } else if (ended) {
        // Pins the child to the end of its last run. The division below would put it at the start
        // of another run instead.
        h.loopsDone = runs - 1;
        h.elapsed = dur;
    } else {
        // With runs of 1 s and 3 loops, t = 1.25 gives loopsDone 1 and 0.25 s elapsed.
        h.loopsDone = std::min(runs - 1, static_cast<int>(tc / dur));
        h.elapsed = tc - h.loopsDone * dur;
    }
    Apply(c, Progress(h), obj);
    if (!Valid(c, serial)) return;
    if (!forward) {
        // Going backwards the child has landed once it is back at its start. Update and completion
        // callbacks belong to forward passes only.
        if (t <= kTimeEpsilon) records_[c].childDone = true;
        return;
    }
    if (!(hot_[c].flags & kCallbacks)) {
        // A finished child is marked, not released: a looping sequence needs it again, and it is
        // freed together with the sequence.
        if (ended) records_[c].childDone = true;
        return;
    }
    Fire(c, &Extras::onUpdate);
    if (!ended || !Valid(c, serial)) return;
    // Marked before the callback, so that completing the sequence from inside it does not complete
    // this child twice.
    records_[c].childDone = true;
    Fire(c, &Extras::onComplete);
}

// ---------------------------------------------------------------- control

void TweenSystem::Kill(Tween t) {
    if (Get(t)) Release(t.index());
}

void TweenSystem::Complete(Tween t) {
    Record* r = Get(t);
    // A child is refused, because its position belongs to its sequence.
    if (!r || r->parent >= 0) return;
    const uint32_t i = t.index(), serial = t.serial();
    if (!LinksAlive(i)) {
        Release(i);
        return;
    }
    if (!(hot_[i].flags & kStarted)) {
        // Completing during the delay skips the rest of it, but the tween still starts properly,
        // since its end value may depend on the target's present value.
        r->delay = 0;
        if (!Start(i)) {
            if (Valid(i, serial)) Release(i);
            return;
        }
        Fire(i, &Extras::onStart);
        if (!Valid(i, serial)) return;
        r = &records_[i];
    }
    Hot& h = hot_[i];
    // Goes to the last run, so a yoyo with 2 loops gets loopsDone 1 and ends on its start value.
    // An endless tween goes to the end of the loop it is in.
    if (r->loops >= 0) h.loopsDone = std::max(1, r->loops) - 1;
    h.elapsed = h.duration;
    if (h.kind == Kind::Sequence) {
        const bool backwards = (h.flags & kYoyo) && (h.loopsDone & 1);
        // Placing the sequence at its far end also fires callbacks not yet reached, provided that
        // the last pass runs forwards.
        EvaluateTimeline(i, backwards ? 0 : h.duration);
    } else {
        Apply(i, Progress(h), h.target.empty() ? nullptr : world_.Resolve(h.target));
    }
    if (!Valid(i, serial)) return;
    Fire(i, &Extras::onComplete);
    if (Valid(i, serial)) Release(i);
}

template <class Pred>
int TweenSystem::KillWhere(Pred pred) {
    int n = 0;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        // The serial test also skips slots freed earlier in this loop, such as the children of a
        // sequence just released.
        if (hot_[i].serial != 0 && pred(records_[i], hot_[i])) {
            Release(i);
            ++n;
        }
    }
    return n;
}

template <class Pred>
int TweenSystem::PauseWhere(Pred pred, bool paused) {
    int n = 0;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        Hot& h = hot_[i];
        // Counts each match, including tweens already in the wanted state.
        if (h.serial != 0 && pred(records_[i])) {
            h.flags = paused ? (h.flags | kPaused) : (h.flags & ~kPaused);
            ++n;
        }
    }
    return n;
}

int TweenSystem::KillAll() {
    // Taken first because Release lowers live_; children of sequences are part of the count.
    const int n = live_;
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (hot_[i].serial != 0) Release(i);
    return n;
}

int TweenSystem::KillById(int id) {
    return KillWhere([id](const Record& r, const Hot&) { return r.hasIntId && r.intId == id; });
}

int TweenSystem::KillById(std::string_view id) {
    auto it = stringIds_.find(id);
    // An id that was not interned cannot be on a tween, so there is nothing to search.
    if (it == stringIds_.end()) return 0;
    const uint32_t sid = it->second;
    return KillWhere([sid](const Record& r, const Hot&) { return r.stringId == sid; });
}

int TweenSystem::KillTweensOf(Handle target) {
    // Tweens without a target carry an empty handle, so an empty argument would kill all of them,
    // sequences included.
    if (target.empty()) return 0;
    return KillWhere([target](const Record&, const Hot& h) { return h.target == target; });
}

int TweenSystem::SetPausedById(int id, bool paused) {
    return PauseWhere([id](const Record& r) { return r.hasIntId && r.intId == id; }, paused);
}

int TweenSystem::SetPausedById(std::string_view id, bool paused) {
    auto it = stringIds_.find(id);
    if (it == stringIds_.end()) return 0;
    const uint32_t sid = it->second;
    return PauseWhere([sid](const Record& r) { return r.stringId == sid; }, paused);
}

void TweenSystem::SetCapacity(int tweens, int sequences) {
    // Up front only what a busy scene runs at once; the vectors grow by doubling past it.
    constexpr int kUpFront = 1024, kSequencesUpFront = 128;
    tweens = std::min(tweens, kUpFront);
    sequences = std::min(sequences, kSequencesUpFront);
    // A sequence takes a record of its own beside its timeline, hence the sum: a request for 3000
    // tweens and 200 sequences reserves 1024 + 128 = 1152 records. Negative requests count as 0.
    const auto total = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    records_.reserve(total);
    hot_.reserve(total);
    extrasOf_.reserve(total);
    freeRecords_.reserve(total);
    active_.reserve(total);
    timelines_.reserve(static_cast<size_t>(std::max(0, sequences)));
    freeTimelines_.reserve(static_cast<size_t>(std::max(0, sequences)));
}

}  // namespace host
