// Cost of one physics step in a level-sized space (60 x 60 m): bodies walking about on the
// ground and into each other, trigger zones that they cross, and static walls.
#include <benchmark/benchmark.h>

#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace {

using namespace host;

// Steers its body like a walking character: a set velocity each physics step, a new heading
// every two seconds.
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

void BuildLevel(World& world, int bodies, bool walking = true) {
    Random rng(7);
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->size = {60, 1, 60};
    for (int i = 0; i < 8; ++i) {
        GameObject& wall = world.CreateObject("Wall");
        wall.transform().SetPosition({-25.0f + i * 7, 1, 0});
        wall.AddComponent<BoxCollider>()->size = {1, 2, 20};
    }
    // Zones a tenth as many as bodies, as the level's pads, doors and queue spots.
    for (int i = 0; i < std::max(1, bodies / 10); ++i) {
        GameObject& zone = world.CreateObject("Zone");
        zone.transform().SetPosition({rng.Range(-28.0f, 28.0f), 0.5f, rng.Range(-28.0f, 28.0f)});
        auto* c = zone.AddComponent<BoxCollider>();
        c->size = {3, 1, 3};
        c->isTrigger = true;
    }
    for (int i = 0; i < bodies; ++i) {
        GameObject& o = world.CreateObject("Body");
        o.transform().SetPosition(
            {rng.Range(-28.0f, 28.0f), rng.Range(0.5f, 3.0f), rng.Range(-28.0f, 28.0f)});
        if (i % 2) {
            o.AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            o.AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        }
        auto* rb = o.AddComponent<Rigidbody>();
        rb->freezeRotation = true;
        if (walking) o.AddComponent<Walker>();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);  // one fixed step per frame
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same level once the bodies have come to rest (Bullet lets them sleep).
void BM_PhysicsStepResting(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)), false);
    for (int i = 0; i < 250; ++i) world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepResting)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)));
    world.Frame(0.02f);
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
