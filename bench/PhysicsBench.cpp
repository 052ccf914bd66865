// Cost of one physics step in a level-sized space (60 x 60 m).
//
// The level (BM_PhysicsStep): a 60 x 60 m floor closed by four outer walls, eight inner wall
// segments and 24 static props (pillars, machines); trigger zones a tenth as many as bodies
// (the level's pads, doors and queue spots, 3 x 1 x 3 m); and the bodies: robots standing on
// the floor, spread over the level on a jittered grid, half 0.8 m boxes and half 0.4 m spheres,
// upright (rotation frozen). Every robot walks: each physics step it sets its velocity (2 to 4
// m/s along its heading, keeping the vertical part) as the game's movers do, and picks a new
// heading every one to three seconds, each on its own clock. So every body stays awake, slides
// on the floor, runs into others and the walls, and crosses zones. Measured after one second
// of walking, one fixed step per frame.
//
// BM_PhysicsStepFirstScene keeps the first version of this benchmark for comparison: bodies
// dropped from up to 3 m at random places (some inside each other or the walls), no outer
// walls, every body looking up its body and setting its velocity every step, measured from the
// 21st frame, while many are still landing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace {

using namespace host;

constexpr float kStep = 0.02f;

// A walking robot: a set velocity each physics step, a new heading now and then.
class Robot : public Component {
public:
    Rigidbody* body = nullptr;
    Vec3 heading{};
    float timer = 0;
    void OnBegin() override { body = GetComponent<Rigidbody>(); }
    void OnFixedTick() override {
        timer -= GetTime().deltaTime;
        if (timer <= 0) {
            Random& r = World::Current().random();
            timer = r.Range(1.0f, 3.0f);
            heading = Vec3{r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f)}.normalized() * r.Range(2.0f, 4.0f);
        }
        body->SetVelocity({heading.x, body->velocity().y, heading.z});
    }
};

GameObject& StaticBox(World& world, const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    auto* c = o.AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

void BuildLevel(World& world, int bodies, bool walking = true) {
    Random rng(7);
    StaticBox(world, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    StaticBox(world, "WallN", {0, 1, 30.5f}, {62, 2, 1});
    StaticBox(world, "WallS", {0, 1, -30.5f}, {62, 2, 1});
    StaticBox(world, "WallE", {30.5f, 1, 0}, {1, 2, 60});
    StaticBox(world, "WallW", {-30.5f, 1, 0}, {1, 2, 60});
    for (int i = 0; i < 8; ++i) StaticBox(world, "Wall", {-25.0f + i * 7, 1, 0}, {1, 2, 20});
    std::vector<Vec3> props;
    for (int i = 0; i < 24; ++i) {
        props.push_back({rng.Range(-27.0f, 27.0f), 0.75f, rng.Range(-27.0f, 27.0f)});
        StaticBox(world, "Prop", props.back(), {1.5f, 1.5f, 1.5f});
    }
    for (int i = 0; i < std::max(1, bodies / 10); ++i)
        StaticBox(world, "Zone", {rng.Range(-28.0f, 28.0f), 0.5f, rng.Range(-28.0f, 28.0f)}, {3, 1, 3}, true);
    // Free cells of a staggered grid over the floor (clear of walls and props), robots spread
    // evenly over them, standing on the floor.
    auto blocked = [&](Vec3 p) {
        float offset = std::fmod(p.x + 28.5f, 7.0f);  // inner walls at x = -25 + 7 i
        if (std::fabs(p.z) < 10.6f && p.x > -26.1f && p.x < 25.1f && offset > 2.45f && offset < 4.55f)
            return true;
        for (Vec3 q : props)
            if (std::fabs(p.x - q.x) < 1.3f && std::fabs(p.z - q.z) < 1.3f) return true;
        return false;
    };
    int side = 1;
    while (side * side < bodies * 13 / 5) ++side;
    float cell = 56.0f / side;
    std::vector<Vec3> cells;
    for (int gz = 0; gz < side; ++gz)
        for (int gx = (gz % 2); gx < side; gx += 2) {
            Vec3 p{-28.0f + (gx + 0.5f) * cell + rng.Range(-0.15f, 0.15f) * cell, 0.4f,
                   -28.0f + (gz + 0.5f) * cell + rng.Range(-0.15f, 0.15f) * cell};
            if (!blocked(p)) cells.push_back(p);
        }
    for (int i = 0; i < bodies && !cells.empty(); ++i) {
        GameObject& o = world.CreateObject("Robot");
        o.transform().SetPosition(cells[size_t(i) * cells.size() / size_t(bodies)]);
        if (i % 2) {
            o.AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            o.AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        }
        o.AddComponent<Rigidbody>()->freezeRotation = true;
        if (walking) o.AddComponent<Robot>();
    }
}

void Measure(benchmark::State& state, World& world) {
    size_t allocations = bench::AllocationCount();
    for (auto _ : state) world.Frame(kStep);  // one fixed step per frame
    state.counters["allocs/step"] = benchmark::Counter(double(bench::AllocationCount() - allocations) /
                                                       double(std::max<int64_t>(1, state.iterations())));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) world.Frame(kStep);
    Measure(state, world);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same level once the robots stand still and have come to rest (Bullet lets them sleep).
void BM_PhysicsStepResting(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)), false);
    for (int i = 0; i < 250; ++i) world.Frame(kStep);
    Measure(state, world);
}
BENCHMARK(BM_PhysicsStepResting)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)));
    world.Frame(kStep);
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0.3f, 10, 0.3f}, {0, -1, 0}, hit));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the first scene

// Looks its body up and sets its velocity every step, a new heading every two seconds.
class Walker : public Component {
public:
    Vec3 heading{};
    float timer = 0;
    void OnFixedTick() override {
        timer -= GetTime().deltaTime;
        if (timer <= 0) {
            timer = 2;
            Random& r = World::Current().random();
            heading = Vec3{r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f)}.normalized() * 4.0f;
        }
        auto* rb = GetComponent<Rigidbody>();
        rb->SetVelocity({heading.x, rb->velocity().y, heading.z});
    }
};

void BuildFirstScene(World& world, int bodies) {
    Random rng(7);
    StaticBox(world, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 8; ++i) StaticBox(world, "Wall", {-25.0f + i * 7, 1, 0}, {1, 2, 20});
    for (int i = 0; i < std::max(1, bodies / 10); ++i)
        StaticBox(world, "Zone", {rng.Range(-28.0f, 28.0f), 0.5f, rng.Range(-28.0f, 28.0f)}, {3, 1, 3}, true);
    for (int i = 0; i < bodies; ++i) {
        GameObject& o = world.CreateObject("Body");
        o.transform().SetPosition(
            {rng.Range(-28.0f, 28.0f), rng.Range(0.5f, 3.0f), rng.Range(-28.0f, 28.0f)});
        if (i % 2) {
            o.AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            o.AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        }
        o.AddComponent<Rigidbody>()->freezeRotation = true;
        o.AddComponent<Walker>();
    }
}

void BM_PhysicsStepFirstScene(benchmark::State& state) {
    World world;
    BuildFirstScene(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 20; ++i) world.Frame(kStep);
    Measure(state, world);
}
BENCHMARK(BM_PhysicsStepFirstScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
