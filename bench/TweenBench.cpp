// Cost of the tween engine: one frame of many concurrent moves, one frame of a realistic mix of
// tween kinds (against a plain struct-of-arrays loop doing the same work), and churn of short tweens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "bench/AllocationCounter.h"
#include "host/core/World.h"
#include "host/tween/Ease.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "host/tween/TweenSystem.h"
#include "host/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The world owns the objects and the result holds bare pointers, so the list must not be used once
// the world is gone.
std::vector<host::GameObject*> MakeObjects(host::World& world, int n) {
    std::vector<host::GameObject*> objs;
    objs.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        host::GameObject& o = world.CreateObject("o");
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        objs.push_back(&o);
    }
    return objs;
}

// One frame's update of N move tweens on distinct objects (they loop, so all stay running).
void BM_TweenUpdate(benchmark::State& state) {
    host::World world;
    const int n = static_cast<int>(state.range(0));
    auto objs = MakeObjects(world, n);
    host::TweenSystem& tweens = host::Tweens::Attach(world);
    // The first figure equals the largest Arg below, so raise both together if a bigger run is
    // added.
    host::Tweens::SetCapacity(50000, 5000);
    for (int i = 0; i < n; ++i)
        host::Tween::Move(*objs[static_cast<size_t>(i)], {0, 10, static_cast<float>(i)}, 2.0f)
            .SetLoops(-1, host::LoopType::Yoyo);
    for (int i = 0; i < 3; ++i) tweens.Update(kFrame);  // warm up
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) tweens.Update(kFrame);
    const size_t allocs = bench::AllocationCount() - allocsBefore;
    // The loops are endless, so a lower count means some tweens stopped and the timed frames did
    // less work than reported.
    if (tweens.ActiveCount() != n) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * n);
    // The rate is tweens per second and kInvert turns it into seconds per tween: 1000 tweens in a
    // 20 us frame give 2e-8 s, which the console prints as 20n.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Arg(50000);

// Each frame: start N short tweens, run them to completion and recycle their records.
void BM_TweenChurn(benchmark::State& state) {
    host::World world;
    const int n = static_cast<int>(state.range(0));
    auto objs = MakeObjects(world, n);
    host::TweenSystem& tweens = host::Tweens::Attach(world);
    auto frame = [&] {
        // Each tween lasts half a frame (1/120 s), so the single Update of 1/60 s that follows
        // carries it past its end.
        for (host::GameObject* o : objs) host::Tween::MoveX(*o, 1, kFrame * 0.5f);
        tweens.Update(kFrame);
    };
    for (int i = 0; i < 3; ++i) frame();  // warm up: the pool reaches its size
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    const size_t allocs = bench::AllocationCount() - allocsBefore;
    // Tweens must all finish in the frame that started them. Leftovers would pile up and make
    // later frames dearer than earlier ones.
    if (tweens.ActiveCount() != 0) state.SkipWithError("tweens left over");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenChurn)->Arg(10000);

// ---------------------------------------------------------------- a realistic mix

// What one unit of the mix is: a tween kind, its ease and loop type.
enum class MixKind : uint8_t { Move, LocalMove, Rotate, Scale, Punch, Float, Colour, Sequence };

struct MixUnit {
    MixKind kind;
    host::Ease ease;
    bool yoyo;
};

// The mix repeats every 20 units: 6 moves, 3 local moves, 2 rotations, 2 scales, 1 punch, 2
// floats, 2 colours and 2 sequences. With a sequence counting as three, such a block makes 24
// active tweens. For example i = 27 gives k = 7, a local move with kLocalEases[1], OutExpo.
MixUnit UnitOf(int i) {
    using host::Ease;
    static constexpr Ease kMoveEases[] = {Ease::OutQuad,  Ease::Linear,  Ease::InOutSine,
                                          Ease::OutCubic, Ease::OutBack, Ease::InOutQuad};
    static constexpr Ease kLocalEases[] = {Ease::InOutCubic, Ease::OutExpo, Ease::OutSine};
    const int k = i % 20;
    // The bounds of this chain and the lengths of the ease tables belong together: k indexes six
    // move eases here, and k - 6 indexes three local eases on the next line.
    if (k < 6) return {MixKind::Move, kMoveEases[k], true};
    if (k < 9) return {MixKind::LocalMove, kLocalEases[k - 6], false};
    if (k < 11) return {MixKind::Rotate, k == 9 ? Ease::InOutQuad : Ease::Linear, true};
    if (k < 13) return {MixKind::Scale, k == 11 ? Ease::OutElastic : Ease::InQuad, true};
    if (k < 14) return {MixKind::Punch, host::kDefaultEase, false};
    if (k < 16) return {MixKind::Float, k == 14 ? Ease::InOutSine : Ease::OutQuart, true};
    if (k < 18) return {MixKind::Colour, k == 16 ? Ease::Linear : Ease::InOutQuad, true};
    return {MixKind::Sequence, host::kDefaultEase, false};
}

// Seven lengths from 0.5 s to 2.72 s. As 7 and 20 share no factor, a kind meets every length, and
// the pairing with UnitOf repeats only after 140 units.
float DurationOf(int i) {
    return 0.5f + static_cast<float>(i % 7) * 0.37f;
}

// Coordinates stay within -6 to 6, 0 to 4 and 0 to 5. The three different periods keep
// neighbouring units from sharing a target.
host::Vec3 TargetOf(int i) {
    return {static_cast<float>(i % 13) - 6, static_cast<float>(i % 5), static_cast<float>(i % 11) * 0.5f};
}

// Active tweens a unit makes: a sequence is itself a tween and holds two.
int ActiveOf(MixKind k) {
    return k == MixKind::Sequence ? 3 : 1;
}

// The scene of the mix: one object per unit (local moves on children of a few parents, the rest
// top-level), made as the units are, and the values the setters write.
struct MixScene {
    host::World world;
    std::vector<host::GameObject*> objects;  // by unit
    std::vector<MixUnit> units;
    // Setters in StartMix and PlainTweens keep pointers into floats and colours, so neither vector
    // may grow or shrink after the constructor.
    std::vector<float> floats;
    std::vector<host::Color> colours;
    std::vector<int> slot;  // per unit: its float or colour

    // Here `active` counts tweens, not objects. Units are added until the count is reached, so a
    // sequence at the end can overshoot by up to two. For 10000, 416 blocks of 20 units make 9984
    // and 16 single units fill the rest: 8336 objects in all.
    explicit MixScene(int active) {
        std::vector<host::GameObject*> parents;
        for (int i = 0; i < 64; ++i) {
            host::GameObject& p = world.CreateObject("Parent");
            p.transform().SetPosition({static_cast<float>(i), 1, 0});
            // Each parent is turned by a different multiple of 7 degrees, so a child's local
            // position is not just its world position shifted.
            p.transform().SetEulerAngles({0, static_cast<float>(i * 7), 0});
            parents.push_back(&p);
        }
        int count = 0;
        for (int i = 0; count < active; ++i) {
            units.push_back(UnitOf(i));
            count += ActiveOf(units.back().kind);
        }
        objects.resize(units.size());
        slot.assign(units.size(), -1);
        for (size_t n = 0; n < units.size(); ++n) {
            const size_t u = n;
            const bool child = units[u].kind == MixKind::LocalMove;
            host::GameObject& o = world.CreateObject("o", child ? parents[n % parents.size()] : nullptr);
            // Units stand in rows of 100: unit 250 starts at local (50, 0, 2).
            o.transform().SetLocalPosition({static_cast<float>(n % 100), 0, static_cast<float>(n / 100)});
            objects[u] = &o;
            if (units[u].kind == MixKind::Float) {
                // The size before the push is the index the new value gets. Units of other kinds
                // keep -1 and must not use their slot.
                slot[u] = static_cast<int>(floats.size());
                floats.push_back(static_cast<float>(n % 17));
            } else if (units[u].kind == MixKind::Colour) {
                slot[u] = static_cast<int>(colours.size());
                colours.push_back({0.2f, 0.4f, 0.6f, 1});
            }
        }
    }

    // Every transform and value, for comparing two runs.
    std::vector<float> State() const {
        // Ten numbers per object, then the floats, then four per colour. Two scenes built with the
        // same `active` have the same layout, which lets MixDifference compare them index by
        // index.
        std::vector<float> s;
        for (host::GameObject* o : objects) {
            const host::Transform& t = o->transform();
            host::Vec3 p = t.localPosition(), sc = t.localScale();
            host::Quat q = t.localRotation();
            // Quaternions are compared by component, so both runs must also agree on the sign,
            // though q and -q are the same rotation.
            s.insert(s.end(), {p.x, p.y, p.z, sc.x, sc.y, sc.z, q.x, q.y, q.z, q.w});
        }
        s.insert(s.end(), floats.begin(), floats.end());
        for (host::Color c : colours) s.insert(s.end(), {c.r, c.g, c.b, c.a});
        return s;
    }
};

// The mix on the tween engine.
void StartMix(MixScene& m) {
    using host::Tween;
    // Targets, durations and constants are worked out from the unit's index here and again in the
    // constructor of PlainTweens. A change to one must be made in the other, or the two runs drift
    // apart and the mixed benchmark reports an error.
    for (size_t u = 0; u < m.units.size(); ++u) {
        const MixUnit k = m.units[u];
        const int i = static_cast<int>(u);
        host::GameObject& o = *m.objects[u];
        const float d = DurationOf(i);
        const host::LoopType loop = k.yoyo ? host::LoopType::Yoyo : host::LoopType::Restart;
        switch (k.kind) {
            case MixKind::Move:
                Tween::Move(o, TargetOf(i), d).SetEase(k.ease).SetLoops(-1, loop);
                break;
            case MixKind::LocalMove:
                Tween::LocalMove(o, TargetOf(i), d).SetEase(k.ease).SetLoops(-1, loop);
                break;
            case MixKind::Rotate:
                Tween::Rotate(o, {0, static_cast<float>(i % 300), 20}, d).SetEase(k.ease).SetLoops(-1, loop);
                break;
            case MixKind::Scale:
                Tween::Scale(o, 1.5f + static_cast<float>(i % 3) * 0.25f, d)
                    .SetEase(k.ease)
                    .SetLoops(-1, loop);
                break;
            case MixKind::Punch:
                // No ease is set here, while the plain loop applies the ease from UnitOf,
                // kDefaultEase. The two agree only as long as that is what the engine uses for a
                // tween without one.
                Tween::PunchScale(o, {0.3f, 0.3f, 0.3f}, d, 8, 0.5f).SetLoops(-1, loop);
                break;
            case MixKind::Float: {
                float* v = &m.floats[static_cast<size_t>(m.slot[u])];
                Tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 40, d)
                    .SetTarget(o)
                    .SetEase(k.ease)
                    .SetLoops(-1, loop);
                break;
            }
            case MixKind::Colour: {
                host::Color* c = &m.colours[static_cast<size_t>(m.slot[u])];
                Tween::ToColor([c] { return *c; }, [c](host::Color x) { *c = x; }, {1, 0.5f, 0, 0.25f}, d)
                    .SetTarget(o)
                    .SetEase(k.ease)
                    .SetLoops(-1, loop);
                break;
            }
            case MixKind::Sequence:
                // One pass lasts 1.5 * d: unit 18 has d = 1.98 s, so it moves for 1.98 s, scales
                // for 0.99 s and starts again after 2.97 s.
                host::Sequence::Create()
                    .Append(Tween::Move(o, TargetOf(i), d))
                    .Append(Tween::Scale(o, 2.0f, d * 0.5f).SetEase(host::Ease::OutBounce))
                    .SetLoops(-1);
                break;
        }
    }
}

// The same work as a plain struct-of-arrays loop: the same objects found through their handles
// (so a destroyed one is noticed), the same progress, loop wraps, eases and writes.
class PlainTweens {
public:
    // Start values are read from the scene at once, so build this before anything has moved. It
    // keeps a reference to the scene and pointers to its values, so the scene must outlive it.
    explicit PlainTweens(MixScene& m) : m_(m) {
        for (size_t u = 0; u < m.units.size(); ++u) {
            const MixUnit k = m.units[u];
            const int i = static_cast<int>(u);
            host::Transform& t = m.objects[u]->transform();
            const float d = DurationOf(i);
            const host::Vec3 target = TargetOf(i);
            switch (k.kind) {
                case MixKind::Move:
                case MixKind::LocalMove:
                    // Both kinds can share the local position: objects of Move units have no
                    // parent, so their local and world positions are the same.
                    Add(k, u, d, t.localPosition(), target);
                    break;
                case MixKind::Rotate:
                    Add(k, u, d, {}, {});
                    // Add appends one element to each per-tween array, so back() is the entry just
                    // made. Fields that Add leaves at a default must be filled in before the next
                    // Add.
                    q0_.back() = t.localRotation();
                    q1_.back() = host::Quat::Euler({0, static_cast<float>(i % 300), 20});
                    break;
                case MixKind::Scale: {
                    float s = 1.5f + static_cast<float>(i % 3) * 0.25f;
                    Add(k, u, d, t.localScale(), {s, s, s});
                    break;
                }
                case MixKind::Punch:
                    Add(k, u, d, t.localScale(), {0.3f, 0.3f, 0.3f});
                    // Half waves over the whole punch, in proportion to its length: 2.72 s gives
                    // 21.76, rounded to 22.
                    swings_.back() = std::max(2, static_cast<int>(std::lround(8.0 * d)));
                    break;
                case MixKind::Float: {
                    float* v = &m.floats[static_cast<size_t>(m.slot[u])];
                    // A float travels in the x component alone; Apply reads only that.
                    Add(k, u, d, {*v, 0, 0}, {40, 0, 0});
                    setFloat_.back() = [v](float x) { *v = x; };
                    break;
                }
                case MixKind::Colour: {
                    host::Color* c = &m.colours[static_cast<size_t>(m.slot[u])];
                    Add(k, u, d, {c->r, c->g, c->b}, {1, 0.5f, 0});
                    // Red, green and blue use the vectors, which have no room for a fourth
                    // channel, so alpha has its own pair of arrays.
                    w0_.back() = c->a;
                    w1_.back() = 0.25f;
                    setColour_.back() = [c](host::Color x) { *c = x; };
                    break;
                }
                case MixKind::Sequence:
                    // The sequence's two steps: a move, then a scale.
                    Add({MixKind::Move, host::kDefaultEase, false}, u, d, t.localPosition(), target);
                    Add({MixKind::Scale, host::Ease::OutBounce, false}, u, d * 0.5f, t.localScale(),
                        {2, 2, 2});
                    // Only the index of the move is stored. Update takes the scale to be the entry
                    // right after it, so the two Add calls must stay adjacent and in this order.
                    seqFirst_.push_back(kind_.size() - 2);
                    seqElapsed_.push_back(0);
                    break;
            }
        }
    }

    void Update(float dt) {
        for (size_t j = 0; j < kind_.size(); ++j) {
            // Steps of a sequence have no clock of their own; the second loop drives them from the
            // sequence's time.
            if (inSequence_[j]) continue;
            host::GameObject* obj = m_.world.Resolve(target_[j]);
            if (!obj) continue;
            elapsed_[j] += dt;
            const double dur = duration_[j];
            if (elapsed_[j] + kEps >= dur) {
                // A long frame can finish several passes at once. With a length of 0.5 s, an
                // elapsed time of 1.2 s counts two passes and leaves 0.2 s. The max is for a pass
                // counted up to kEps early, which would otherwise leave a slightly negative time.
                double passes = std::floor((elapsed_[j] + kEps) / dur);
                loopsDone_[j] += static_cast<int>(passes);
                elapsed_[j] = std::max(0.0, elapsed_[j] - passes * dur);
            }
            float u = static_cast<float>(std::clamp(elapsed_[j] / dur, 0.0, 1.0));
            // An odd number of finished passes means the way back, so 0.25 becomes 0.75. Mirroring
            // comes before the ease, which makes the return retrace the outward curve.
            if (yoyo_[j] && (loopsDone_[j] & 1)) u = 1 - u;
            Apply(j, u, *obj);
        }
        for (size_t s = 0; s < seqFirst_.size(); ++s) {
            const size_t a = seqFirst_[s], b = a + 1;
            host::GameObject* obj = m_.world.Resolve(target_[a]);
            if (!obj) continue;
            // The lengths are added as doubles and rounded to float once, so the wrap point is a
            // float value like the single durations.
            const double total = static_cast<double>(static_cast<float>(double(duration_[a]) + duration_[b]));
            double& e = seqElapsed_[s];
            e += dt;
            // At the end of a pass both steps are first played to their end, the move before the
            // scale, and only then is the time wound back. Clearing the done flags is what lets
            // them play again; otherwise Step would return at once in every later pass.
            while (e + kEps >= total) {
                Step(a, total, 0, *obj);
                Step(b, total, duration_[a], *obj);
                e -= total;
                done_[a] = done_[b] = false;
            }
            Step(a, e, 0, *obj);
            Step(b, e, duration_[a], *obj);
        }
    }

private:
    // Slack in seconds for sums of frame times that land just short of an end.
    static constexpr double kEps = 1e-5;

    // The per-tween arrays are parallel, and index j means the same tween in each. A new per-tween
    // field must be pushed here too. The seq arrays are separate, with one entry per sequence.
    void Add(MixUnit k, size_t unit, float d, host::Vec3 s, host::Vec3 e) {
        kind_.push_back(k.kind);
        ease_.push_back(k.ease);
        yoyo_.push_back(k.yoyo);
        inSequence_.push_back(m_.units[unit].kind == MixKind::Sequence);
        target_.push_back(m_.objects[unit]->handle());
        elapsed_.push_back(0);
        duration_.push_back(d);
        loopsDone_.push_back(0);
        start_.push_back(s);
        end_.push_back(e);
        q0_.emplace_back();
        q1_.emplace_back();
        w0_.push_back(0);
        w1_.push_back(0);
        swings_.push_back(0);
        setFloat_.emplace_back();
        setColour_.emplace_back();
        started_.push_back(false);
        done_.push_back(false);
    }

    // A step of a sequence at `pos` seconds into it.
    void Step(size_t j, double pos, double at, host::GameObject& obj) {
        const double t = pos - at;
        // Before its start a step writes nothing, so after a wrap the object keeps its final scale
        // until the move is over.
        if (t < 0 || done_[j]) return;
        started_[j] = true;
        const double dur = duration_[j];
        const bool ended = t + kEps >= dur;
        // A step that has ended is applied once at exactly its full length, so it lands on its end
        // value even when the frame overshoots. Then done_ keeps it from writing again in this
        // pass.
        const double elapsed = ended ? dur : std::clamp(t, 0.0, dur);
        Apply(j, static_cast<float>(std::clamp(elapsed / dur, 0.0, 1.0)), obj);
        if (ended) done_[j] = true;
    }

    void Apply(size_t j, float u, host::GameObject& obj) {
        // Eases such as OutBack and OutElastic go beyond 1 on the way, so e is not limited to the
        // range of u.
        const float e = host::EaseValue(ease_[j], u);
        host::Transform& t = obj.transform();
        switch (kind_[j]) {
            case MixKind::Move:
            case MixKind::LocalMove:
                t.SetLocalPosition(host::Lerp(start_[j], end_[j], e));
                break;
            case MixKind::Rotate:
                t.SetLocalRotation(host::Quat::SlerpUnclamped(q0_[j], q1_[j], e));
                break;
            case MixKind::Scale:
                t.SetLocalScale(host::Lerp(start_[j], end_[j], e));
                break;
            case MixKind::Punch: {
                const float c = host::Clamp01(e);
                // Negative half waves are halved and the swing fades with 1 - c. With 22 swings
                // and c = 0.25 the sine is -1, halved to -0.5, times 0.75 is -0.375, so 0.3 of
                // punch takes 0.1125 off the scale. At c = 1 the start scale is back.
                float wave = std::sin(c * static_cast<float>(swings_[j]) * host::kPi);
                if (wave < 0) wave *= 0.5f;
                t.SetLocalScale(start_[j] + end_[j] * (wave * (1 - c)));
                break;
            }
            case MixKind::Float:
                setFloat_[j](host::Lerp(start_[j].x, end_[j].x, e));
                break;
            case MixKind::Colour: {
                const host::Vec3 v = host::Lerp(start_[j], end_[j], e);
                setColour_[j](host::Color{v.x, v.y, v.z, host::Lerp(w0_[j], w1_[j], e)});
                break;
            }
            // Not reached: the constructor stores a sequence as a Move and a Scale entry.
            case MixKind::Sequence:
                break;
        }
    }

    MixScene& m_;
    std::vector<MixKind> kind_;
    std::vector<host::Ease> ease_;
    std::vector<bool> yoyo_, inSequence_, started_, done_;
    std::vector<host::Handle> target_;
    std::vector<double> elapsed_;
    std::vector<float> duration_;
    std::vector<int> loopsDone_, swings_;
    std::vector<host::Vec3> start_, end_;
    std::vector<host::Quat> q0_, q1_;
    std::vector<float> w0_, w1_;
    std::vector<std::function<void(float)>> setFloat_;
    std::vector<std::function<void(host::Color)>> setColour_;
    std::vector<size_t> seqFirst_;
    std::vector<double> seqElapsed_;
};

// The largest difference between the engine and the plain loop after a few seconds of frames.
// (One world at a time: the newest world is the current one, where tweens are made.)
float MixDifference(int active) {
    std::vector<float> engine, reference;
    {
        MixScene m(active);
        host::TweenSystem& tweens = host::Tweens::Attach(m.world);
        StartMix(m);
        tweens.Update(0);  // the tweens take their start values
        // 400 frames are about 6.7 s, over twice the longest single tween (2.72 s) and more than
        // one pass of the longest sequence (4.08 s), so returns and wraps are compared too.
        for (int f = 0; f < 400; ++f) tweens.Update(kFrame);
        engine = m.State();
    }
    {
        MixScene m(active);
        PlainTweens plain(m);
        for (int f = 0; f < 400; ++f) plain.Update(kFrame);
        reference = m.State();
    }
    // Far above the 1e-3 the caller allows, so a mismatch in layout counts as a disagreement.
    if (engine.size() != reference.size()) return 1e9f;
    float worst = 0;
    for (size_t i = 0; i < engine.size(); ++i) worst = std::max(worst, std::fabs(engine[i] - reference[i]));
    return worst;
}

// Shared by both mixed benchmarks so that their figures have the same meaning. `active` must count
// tweens, with three for a sequence, and not objects.
void TweenCounters(benchmark::State& state, int active, size_t allocs, float difference) {
    state.SetItemsProcessed(state.iterations() * active);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * active,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["max_diff_vs_plain"] = difference;
}

// One frame of the mix on the engine.
void BM_TweenUpdateMixed(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Runs two whole simulations before the timed loop, so none of it enters the measured time.
    // Their worlds are gone before the scene below is made.
    const float difference = MixDifference(n);
    if (difference > 1e-3f) state.SkipWithError("the engine and the plain loop disagree");
    MixScene m(n);
    host::TweenSystem& tweens = host::Tweens::Attach(m.world);
    StartMix(m);
    for (int i = 0; i < 3; ++i) tweens.Update(kFrame);  // warm up
    const int active = tweens.ActiveCount();
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) tweens.Update(kFrame);
    const size_t allocs = bench::AllocationCount() - allocsBefore;
    if (tweens.ActiveCount() != active) state.SkipWithError("tweens ended early");
    TweenCounters(state, active, allocs, difference);
}
BENCHMARK(BM_TweenUpdateMixed)->Arg(10000)->Arg(50000);

// The same frame as a plain struct-of-arrays loop, for reference.
void BM_TweenUpdateMixedPlain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MixScene m(n);
    PlainTweens plain(m);
    int active = 0;
    // A sequence counts as three here although PlainTweens stores two entries for it. This gives
    // both benchmarks the same divisor for the time per tween.
    for (const MixUnit& u : m.units) active += ActiveOf(u.kind);
    for (int i = 0; i < 3; ++i) plain.Update(kFrame);
    const size_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) plain.Update(kFrame);
    // The allocation difference is computed before TweenCounters runs, so allocations made for the
    // counters stay out. The plain loop is the reference, hence a difference of 0.
    TweenCounters(state, active, bench::AllocationCount() - allocsBefore, 0);
}
// The sizes match those of BM_TweenUpdateMixed so the results can be set side by side.
BENCHMARK(BM_TweenUpdateMixedPlain)->Arg(10000)->Arg(50000);

}  // namespace
