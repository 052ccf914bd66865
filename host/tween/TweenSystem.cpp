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

uint32_t NextSerial() {
    uint32_t s = g_nextSerial++;
    if (g_nextSerial == 0) g_nextSerial = 1;
    return s;
}

// An index into `items`: a recycled one from `free`, else a new default-constructed element.
template <class Container>
uint32_t TakeSlot(Container& items, std::vector<uint32_t>& free) {
    if (!free.empty()) {
        uint32_t i = free.back();
        free.pop_back();
        return i;
    }
    items.emplace_back();
    return static_cast<uint32_t>(items.size() - 1);
}

Vec3 Round(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

Vec3 Merge(Vec3 current, Vec3 v, uint8_t axes) {
    if (axes & 1) current.x = v.x;
    if (axes & 2) current.y = v.y;
    if (axes & 4) current.z = v.z;
    return current;
}

uint64_t Mix(uint64_t x) {  // splitmix64
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

float Unit(uint64_t bits) {
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

Vec3 RandomDirection(uint64_t h) {
    float z = Unit(h) * 2 - 1;
    float a = Unit(Mix(h)) * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Number of swings of a punch or shake: `vibrato` per second, at least two.
int Swings(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

Vec3 PunchOffset(Vec3 strength, float e, int swings, float elasticity) {
    e = Clamp01(e);
    float wave = std::sin(e * static_cast<float>(swings) * kPi);
    if (wave < 0) wave *= elasticity;
    return strength * (wave * (1 - e));
}

// The k-th turning point of a shake; points 0 and `swings` are the rest position.
Vec3 ShakePoint(uint32_t seed, int k, int swings, Vec3 strength, float randomness, bool fadeOut) {
    if (k <= 0 || k >= swings) return {};
    Vec3 base = RandomDirection(Mix(seed));
    if (k % 2 == 0) base = -base;
    uint64_t h = Mix(seed ^ (static_cast<uint64_t>(k) * 0x632be59bd9b4e019ULL));
    Vec3 axis = Cross(base, RandomDirection(h));
    if (axis.sqrMagnitude() < 1e-8f) axis = Cross(base, Vec3::up());
    if (axis.sqrMagnitude() < 1e-8f) axis = Vec3::right();
    float angle = (Unit(Mix(h + 1)) * 2 - 1) * Clamp(randomness, 0, 180);
    Vec3 dir = Quat::AngleAxis(angle, axis.normalized()) * base;
    float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(swings) : 1;
    return Scale(dir, strength) * fade;
}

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
        if (--s_.callbackDepth_ == 0) s_.FlushReleases();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    TweenSystem& s_;
};

void TweenSystem::Extras::Reset() {
    *this = Extras{};
}

TweenSystem::TweenSystem(World& world) : world_(world) {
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
    uint32_t i = TakeSlot(records_, freeRecords_);
    Record& r = records_[i];
    r = Record{};
    r.serial = NextSerial();
    r.kind = kind;
    r.target = target.handle();
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    active_.push_back({i, r.serial});
    ++live_;
    return Tween(i, r.serial);
}

TweenSystem::Record* TweenSystem::Get(Tween t) {
    return t.serial() != 0 && Valid(t.index(), t.serial()) ? &records_[t.index()] : nullptr;
}

TweenSystem::Extras& TweenSystem::ExtrasOf(Tween t) {
    Record& r = records_[t.index()];
    if (r.extras < 0) r.extras = static_cast<int32_t>(TakeSlot(extras_, freeExtras_));
    return extras_[static_cast<size_t>(r.extras)];
}

uint32_t TweenSystem::InternId(std::string_view id) {
    auto it = stringIds_.find(id);
    if (it != stringIds_.end()) return it->second;
    auto n = static_cast<uint32_t>(stringIds_.size() + 1);
    stringIds_.emplace(std::string(id), n);
    return n;
}

// ---------------------------------------------------------------- sequences

Sequence TweenSystem::CreateSequence() {
    Tween t = Create(Kind::Sequence, {}, 0);
    uint32_t tl = TakeSlot(timelines_, freeTimelines_);
    Timeline& line = timelines_[tl];
    line.items.clear();
    line.duration = 0;
    line.lastStart = 0;
    line.sorted = true;
    records_[t.index()].sequence = static_cast<int32_t>(tl);
    return Sequence(t);
}

bool TweenSystem::AddToSequence(Sequence seq, Tween child, double at, bool join) {
    Record* s = Get(seq);
    Record* c = Get(child);
    if (!s || !c || s->kind != Kind::Sequence || seq == child) return false;
    if (c->kind == Kind::Sequence) {
        Log::Warning("tween: a sequence cannot hold another sequence");
        return false;
    }
    if (s->started || c->started || c->parent >= 0) {
        Log::Warning("tween: only tweens that have not started can join a sequence that has not started");
        return false;
    }
    Timeline& line = timelines_[static_cast<size_t>(s->sequence)];
    if (c->loops < 0) c->loops = 1;  // an endless tween would never let the sequence end
    c->parent = static_cast<int32_t>(seq.index());
    c->parentSerial = seq.serial();
    double start = join ? line.lastStart : std::max(0.0, at);
    double span = c->delay + static_cast<double>(c->duration) * std::max(1, c->loops);
    if (!line.items.empty() && start < line.items.back().at) line.sorted = false;
    line.items.push_back({start, child.index(), child.serial(), false});
    line.lastStart = start;
    line.duration = std::max(line.duration, start + span);
    s->duration = static_cast<float>(line.duration);
    return true;
}

bool TweenSystem::AddCallback(Sequence seq, std::function<void()> fn, double at) {
    Record* s = Get(seq);
    if (!s || s->kind != Kind::Sequence || s->started) return false;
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
    line.items.push_back({at, cb, 0, false});
    line.duration = std::max(line.duration, at);
    s->duration = static_cast<float>(line.duration);
    return true;
}

void TweenSystem::AddInterval(Sequence seq, double seconds) {
    Record* s = Get(seq);
    if (!s || s->kind != Kind::Sequence || s->started) return;
    Timeline& line = timelines_[static_cast<size_t>(s->sequence)];
    line.duration += std::max(0.0, seconds);
    s->duration = static_cast<float>(line.duration);
}

// ---------------------------------------------------------------- releasing

void TweenSystem::Release(uint32_t i) {
    Record& r = records_[i];
    if (r.serial == 0) return;
    r.serial = 0;
    --live_;
    released_ = true;
    const int32_t ex = r.extras;
    const int32_t tl = r.sequence;
    r.extras = -1;
    r.sequence = -1;
    freeRecords_.push_back(i);
    if (ex >= 0) {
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
    if (r.owner.empty()) return true;
    Component* c = world_.ResolveComponent(r.owner);
    return c && !c->destroying() && !c->faulted();
}

bool TweenSystem::LinksAlive(const Record& r) const {
    if (!r.target.empty() && !world_.Resolve(r.target)) return false;
    if (!r.link.empty() && !world_.ResolveComponent(r.link)) return false;
    if (r.killWithOwner && !OwnerAlive(r)) return false;
    return true;
}

void TweenSystem::Fire(uint32_t i, std::function<void()> Extras::*which) {
    const Record& r = records_[i];
    if (r.extras < 0) return;
    std::function<void()>& fn = extras_[static_cast<size_t>(r.extras)].*which;
    if (!fn || !OwnerAlive(r)) return;
    CallbackScope scope(*this);
    RunGuarded(world_.ResolveComponent(r.owner), fn);
}

// ---------------------------------------------------------------- starting and applying

bool TweenSystem::Start(uint32_t i) {
    Record* r = &records_[i];
    const uint32_t serial = r->serial;
    r->started = true;
    GameObject* obj = r->target.empty() ? nullptr : world_.Resolve(r->target);
    auto finish = [&](auto& a, auto& b) {
        if (r->relative) b = a + b;
        if (r->from) std::swap(a, b);
    };
    switch (r->kind) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::Scale:
        case Kind::Jump: {
            if (!obj) return false;
            Transform& tf = obj->transform();
            Vec3 cur = r->kind == Kind::Move || r->kind == Kind::Jump ? tf.position()
                       : r->kind == Kind::LocalMove                   ? tf.localPosition()
                                                                      : tf.localScale();
            r->start = cur;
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
            const bool local = r->kind == Kind::LocalRotate;
            r->q0 = local ? tf.localRotation() : tf.rotation();
            Vec3 e0 = r->q0.eulerAngles();
            switch (r->rotateMode) {
                case RotateMode::Fast:
                    r->q1 = Quat::Euler(r->relative ? e0 + r->end : r->end);
                    if (r->from) std::swap(r->q0, r->q1);
                    break;
                case RotateMode::FastBeyond360:
                    r->start = e0;
                    if (r->relative) r->end = e0 + r->end;
                    if (r->from) std::swap(r->start, r->end);
                    break;
                case RotateMode::LocalAxisAdd:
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
            r->q1 = dir.sqrMagnitude() < 1e-12f ? r->q0 : Quat::LookRotation(dir, r->strength);
            if (r->axis != AxisConstraint::None) {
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
            if (r->extras < 0) return false;
            Extras& ex = extras_[static_cast<size_t>(r->extras)];
            Vec3 v{};
            float w = 0;
            {
                CallbackScope scope(*this);
                const Kind kind = r->kind;
                RunGuarded(world_.ResolveComponent(r->owner), [&] {
                    if (kind == Kind::Float && ex.getFloat) v.x = ex.getFloat();
                    if (kind == Kind::Int && ex.getInt) v.x = static_cast<float>(ex.getInt());
                    if (kind == Kind::Vector && ex.getVec) v = ex.getVec();
                    if ((kind == Kind::Color || kind == Kind::Alpha) && ex.getColor) {
                        Color c = ex.getColor();
                        v = {c.r, c.g, c.b};
                        w = c.a;
                    }
                });
            }
            if (!Valid(i, serial)) return false;
            r = &records_[i];
            r->start = v;
            r->startW = w;
            finish(r->start, r->end);
            if (r->relative) r->endW = r->startW + r->endW;
            if (r->from) std::swap(r->startW, r->endW);
            break;
        }
        case Kind::Sequence: {
            Timeline& line = timelines_[static_cast<size_t>(r->sequence)];
            if (!line.sorted) {
                std::stable_sort(line.items.begin(), line.items.end(),
                                 [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
                line.sorted = true;
            }
            break;
        }
    }
    if (r->kind == Kind::ShakePosition || r->kind == Kind::ShakeScale) r->seed = world_.random().NextU32();
    return true;
}

void TweenSystem::Apply(uint32_t i, float u, GameObject* obj) {
    Record& r = records_[i];
    const float e = r.ease == Ease::OutQuad  ? Clamp01(u) * (2 - Clamp01(u))
                    : r.ease == Ease::Linear ? Clamp01(u)
                                             : EaseValue(r.ease, u, r.overshoot);
    if (r.kind == Kind::Sequence) return;
    if (IsValueKind(r.kind)) {
        if (r.extras < 0) return;
        Extras& ex = extras_[static_cast<size_t>(r.extras)];
        const Vec3 v = Lerp(r.start, r.end, e);
        const float w = Lerp(r.startW, r.endW, e);
        const Kind kind = r.kind;
        const Handle owner = r.owner;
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
                        Color c = ex.getColor();
                        c.a = w;
                        ex.setColor(c);
                    }
                    break;
                default:
                    break;
            }
        } catch (const std::exception& error) {
            ReportFault(world_.ResolveComponent(owner), error.what());
        }
        return;
    }
    if (!obj) return;
    Transform& tf = obj->transform();
    switch (r.kind) {
        case Kind::Move: {
            Vec3 v = Lerp(r.start, r.end, e);
            if (r.axes != 7) v = Merge(tf.position(), v, r.axes);
            if (obj->parent())
                tf.SetPosition(v);
            else
                tf.SetLocalPosition(v);
            break;
        }
        case Kind::LocalMove: {
            Vec3 v = Lerp(r.start, r.end, e);
            tf.SetLocalPosition(r.axes == 7 ? v : Merge(tf.localPosition(), v, r.axes));
            break;
        }
        case Kind::Scale: {
            Vec3 v = Lerp(r.start, r.end, e);
            tf.SetLocalScale(r.axes == 7 ? v : Merge(tf.localScale(), v, r.axes));
            break;
        }
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quat q;
            switch (r.rotateMode) {
                case RotateMode::Fast:
                    q = Quat::SlerpUnclamped(r.q0, r.q1, e);
                    break;
                case RotateMode::FastBeyond360:
                    q = Quat::Euler(Lerp(r.start, r.end, e));
                    break;
                case RotateMode::LocalAxisAdd:
                    q = r.q0 * Quat::Euler(r.end * e);
                    break;
            }
            if (r.kind == Kind::LocalRotate)
                tf.SetLocalRotation(q);
            else
                tf.SetRotation(q);
            break;
        }
        case Kind::LookAt:
            tf.SetRotation(Quat::SlerpUnclamped(r.q0, r.q1, e));
            break;
        case Kind::Jump: {
            Vec3 p = Lerp(r.start, r.end, e);
            if (r.count > 0 && u < 1) {
                float f = u * static_cast<float>(r.count);
                float ph = f - std::floor(f);
                p.y += r.power * 4 * ph * (1 - ph);
            }
            tf.SetPosition(p);
            break;
        }
        case Kind::PunchScale:
        case Kind::PunchPosition: {
            Vec3 v = r.start + PunchOffset(r.strength, e, Swings(r.count, r.duration), r.power);
            if (r.kind == Kind::PunchScale)
                tf.SetLocalScale(v);
            else
                tf.SetLocalPosition(r.snapping ? Round(v) : v);
            break;
        }
        case Kind::ShakeScale:
        case Kind::ShakePosition: {
            const int n = Swings(r.count, r.duration);
            const float x = Clamp01(e) * static_cast<float>(n);
            const int k = std::min(n - 1, static_cast<int>(x));
            const float frac = x - static_cast<float>(k);
            Vec3 a = ShakePoint(r.seed, k, n, r.strength, r.power, r.fadeOut);
            Vec3 b = ShakePoint(r.seed, k + 1, n, r.strength, r.power, r.fadeOut);
            Vec3 v = r.start + Lerp(a, b, frac);
            if (r.kind == Kind::ShakeScale)
                tf.SetLocalScale(v);
            else
                tf.SetLocalPosition(r.snapping ? Round(v) : v);
            break;
        }
        default:
            break;
    }
}

float TweenSystem::Progress(const Record& r) const {
    float u = r.duration > 0 ? static_cast<float>(std::clamp(r.elapsed / r.duration, 0.0, 1.0)) : 1.0f;
    if (r.loopType == LoopType::Yoyo && (r.loopsDone & 1)) u = 1 - u;
    return u;
}

// ---------------------------------------------------------------- updating

void TweenSystem::Update(float dt) {
    const size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        const ActiveEntry e = active_[k];
        const Record& r = records_[e.index];
        // Gone, paused, or driven by its sequence.
        if (r.serial != e.serial || r.paused || r.parent >= 0) continue;
        Advance(e.index, dt);
    }
    if (!released_) return;
    released_ = false;
    size_t w = 0;
    for (size_t k = 0; k < active_.size(); ++k) {
        const ActiveEntry e = active_[k];
        if (Valid(e.index, e.serial)) active_[w++] = e;
    }
    active_.resize(w);
}

void TweenSystem::Advance(uint32_t i, double dt) {
    Record* r = &records_[i];
    const uint32_t serial = r->serial;
    GameObject* obj = nullptr;
    if (!r->target.empty() && !(obj = world_.Resolve(r->target))) {
        Release(i);
        return;
    }
    if ((!r->link.empty() || r->killWithOwner) && !LinksAlive(*r)) {
        Release(i);
        return;
    }
    if (r->delay > 0) {
        r->delay -= static_cast<float>(dt);
        if (r->delay > kTimeEpsilon) return;
        dt = std::max(0.0f, -r->delay);
        r->delay = 0;
    }
    if (!r->started) {
        if (!Start(i)) {
            if (Valid(i, serial)) Release(i);
            return;
        }
        Fire(i, &Extras::onStart);
        if (!Valid(i, serial)) return;
        r = &records_[i];
        if (!r->target.empty() && !(obj = world_.Resolve(r->target))) {
            Release(i);
            return;
        }
    }
    r->elapsed += dt;
    const double dur = r->duration;
    const int runs = r->loops < 0 ? INT_MAX : std::max(1, r->loops);
    bool done = false;

    if (r->kind == Kind::Sequence) {
        for (int guard = 0; guard < 10000; ++guard) {
            r = &records_[i];
            const bool backwards = r->loopType == LoopType::Yoyo && (r->loopsDone & 1);
            if (r->elapsed + kTimeEpsilon < dur) {
                EvaluateTimeline(i, backwards ? dur - r->elapsed : r->elapsed);
                break;
            }
            EvaluateTimeline(i, backwards ? 0 : dur);
            if (!Valid(i, serial)) return;
            r = &records_[i];
            if (r->loopsDone + 1 >= runs || dur <= 0) {
                done = true;
                r->elapsed = dur;
                break;
            }
            r->elapsed -= dur;
            ++r->loopsDone;
            for (SequenceItem& item : timelines_[static_cast<size_t>(r->sequence)].items) {
                item.fired = false;
                if (item.serial != 0 && Valid(item.index, item.serial))
                    records_[item.index].childDone = false;
            }
        }
        if (!Valid(i, serial)) return;
    } else {
        if (r->elapsed + kTimeEpsilon >= dur) {
            if (dur <= 0) {
                done = true;
            } else {
                double passes = std::floor((r->elapsed + kTimeEpsilon) / dur);
                double left = static_cast<double>(runs) - 1 - r->loopsDone;  // wraps still allowed
                if (passes > left) {
                    done = true;
                    r->loopsDone = runs - 1;
                } else {
                    r->loopsDone += static_cast<int>(passes);
                    r->elapsed = std::max(0.0, r->elapsed - passes * dur);
                }
            }
            if (done) r->elapsed = dur;
        }
        if (r->kind == Kind::Move && r->axes == 7 && obj && !obj->parent() &&
            (r->ease == Ease::OutQuad || r->ease == Ease::Linear)) {
            // The common case, kept free of calls: a whole-vector move of a root object.
            float u = Progress(*r);
            if (r->ease == Ease::OutQuad) u = u * (2 - u);
            obj->transform().SetLocalPosition(Lerp(r->start, r->end, u));
        } else {
            Apply(i, Progress(*r), obj);
            if (!Valid(i, serial)) return;
        }
    }
    if (records_[i].extras < 0) {
        if (done) Release(i);
        return;
    }
    Fire(i, &Extras::onUpdate);
    if (!done || !Valid(i, serial)) return;
    Fire(i, &Extras::onComplete);
    if (Valid(i, serial)) Release(i);
}

void TweenSystem::EvaluateTimeline(uint32_t seqIndex, double pos) {
    const uint32_t serial = records_[seqIndex].serial;
    const auto tl = static_cast<size_t>(records_[seqIndex].sequence);
    const bool forward =
        !(records_[seqIndex].loopType == LoopType::Yoyo && (records_[seqIndex].loopsDone & 1));
    for (size_t k = 0; k < timelines_[tl].items.size(); ++k) {
        const SequenceItem item = timelines_[tl].items[k];
        if (item.serial == 0) {
            if (!forward || item.fired || pos + kTimeEpsilon < item.at) continue;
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
    Record* r = &records_[c];
    const uint32_t serial = r->serial;
    if (r->paused) return;
    if (!LinksAlive(*r)) {
        Release(c);
        return;
    }
    const double t = local - r->delay;
    if (t < 0 && !r->started) return;
    if (forward && r->childDone) return;
    if (!r->started) {
        if (!Start(c)) {
            if (Valid(c, serial)) Release(c);
            return;
        }
        Fire(c, &Extras::onStart);
        if (!Valid(c, serial)) return;
        r = &records_[c];
    }
    const int runs = std::max(1, r->loops);
    const double dur = r->duration;
    const double total = dur * runs;
    const double tc = std::clamp(t, 0.0, total);
    const bool ended = t + kTimeEpsilon >= total;
    if (dur <= 0) {
        r->loopsDone = runs - 1;
        r->elapsed = 0;
    } else if (ended) {
        r->loopsDone = runs - 1;
        r->elapsed = dur;
    } else {
        r->loopsDone = std::min(runs - 1, static_cast<int>(tc / dur));
        r->elapsed = tc - r->loopsDone * dur;
    }
    Apply(c, Progress(*r), r->target.empty() ? nullptr : world_.Resolve(r->target));
    if (!Valid(c, serial) || !forward) return;
    Fire(c, &Extras::onUpdate);
    if (!ended || !Valid(c, serial)) return;
    records_[c].childDone = true;
    Fire(c, &Extras::onComplete);
}

// ---------------------------------------------------------------- control

void TweenSystem::Kill(Tween t) {
    if (Get(t)) Release(t.index());
}

void TweenSystem::Complete(Tween t) {
    Record* r = Get(t);
    if (!r || r->parent >= 0) return;
    const uint32_t i = t.index(), serial = t.serial();
    if (!LinksAlive(*r)) {
        Release(i);
        return;
    }
    if (!r->started) {
        r->delay = 0;
        if (!Start(i)) {
            if (Valid(i, serial)) Release(i);
            return;
        }
        Fire(i, &Extras::onStart);
        if (!Valid(i, serial)) return;
        r = &records_[i];
    }
    if (r->loops >= 0) r->loopsDone = std::max(1, r->loops) - 1;
    r->elapsed = r->duration;
    if (r->kind == Kind::Sequence) {
        const bool backwards = r->loopType == LoopType::Yoyo && (r->loopsDone & 1);
        EvaluateTimeline(i, backwards ? 0 : r->duration);
    } else {
        Apply(i, Progress(*r), r->target.empty() ? nullptr : world_.Resolve(r->target));
    }
    if (!Valid(i, serial)) return;
    Fire(i, &Extras::onComplete);
    if (Valid(i, serial)) Release(i);
}

template <class Pred>
int TweenSystem::KillWhere(Pred pred) {
    int n = 0;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        if (records_[i].serial != 0 && pred(records_[i])) {
            Release(i);
            ++n;
        }
    }
    return n;
}

template <class Pred>
int TweenSystem::PauseWhere(Pred pred, bool paused) {
    int n = 0;
    for (Record& r : records_) {
        if (r.serial != 0 && pred(r)) {
            r.paused = paused;
            ++n;
        }
    }
    return n;
}

int TweenSystem::KillAll() {
    const int n = live_;
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].serial != 0) Release(i);
    return n;
}

int TweenSystem::KillById(int id) {
    return KillWhere([id](const Record& r) { return r.hasIntId && r.intId == id; });
}

int TweenSystem::KillById(std::string_view id) {
    auto it = stringIds_.find(id);
    if (it == stringIds_.end()) return 0;
    const uint32_t sid = it->second;
    return KillWhere([sid](const Record& r) { return r.stringId == sid; });
}

int TweenSystem::KillTweensOf(Handle target) {
    if (target.empty()) return 0;
    return KillWhere([target](const Record& r) { return r.target == target; });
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
    const auto total = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    records_.reserve(total);
    freeRecords_.reserve(total);
    active_.reserve(total);
    timelines_.reserve(static_cast<size_t>(std::max(0, sequences)));
    freeTimelines_.reserve(static_cast<size_t>(std::max(0, sequences)));
}

}  // namespace host
