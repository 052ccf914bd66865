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
#include <cstdlib>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "AllocationCounter.h"
#include "host/core/World.h"

#include "host/physics/AlignedBoxBoxAlgorithm.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsScene.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereBoxAlgorithm.h"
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

// The level's static boxes in order (floor, walls, props, then trigger zones), through
// addStatic(position, size, trigger), and where the robots stand.
template <class AddStatic>
void LevelLayout(Random& rng, int bodies, std::vector<Vec3>& robots, AddStatic addStatic) {
    addStatic({0, -0.5f, 0}, {60, 1, 60}, false);
    addStatic({0, 1, 30.5f}, {62, 2, 1}, false);
    addStatic({0, 1, -30.5f}, {62, 2, 1}, false);
    addStatic({30.5f, 1, 0}, {1, 2, 60}, false);
    addStatic({-30.5f, 1, 0}, {1, 2, 60}, false);
    for (int i = 0; i < 8; ++i) addStatic({-25.0f + i * 7, 1, 0}, {1, 2, 20}, false);
    std::vector<Vec3> props;
    for (int i = 0; i < 24; ++i) {
        props.push_back({rng.Range(-27.0f, 27.0f), 0.75f, rng.Range(-27.0f, 27.0f)});
        addStatic(props.back(), {1.5f, 1.5f, 1.5f}, false);
    }
    for (int i = 0; i < std::max(1, bodies / 10); ++i)
        addStatic({rng.Range(-28.0f, 28.0f), 0.5f, rng.Range(-28.0f, 28.0f)}, {3, 1, 3}, true);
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
    for (int i = 0; i < bodies && !cells.empty(); ++i)
        robots.push_back(cells[size_t(i) * cells.size() / size_t(bodies)]);
}

void BuildLevel(World& world, int bodies, bool walking = true) {
    Random rng(7);
    std::vector<Vec3> robots;
    LevelLayout(rng, bodies, robots, [&](Vec3 pos, Vec3 size, bool trigger) {
        StaticBox(world, trigger ? "Zone" : "Wall", pos, size, trigger);
    });
    for (size_t i = 0; i < robots.size(); ++i) {
        GameObject& o = world.CreateObject("Robot");
        o.transform().SetPosition(robots[i]);
        if (i % 2) {
            o.AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            o.AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        }
        o.AddComponent<Rigidbody>()->freezeRotation = true;
        if (walking) o.AddComponent<Robot>();
    }
}

// ---------------------------------------------------------------- the same level on raw Bullet

// BM_PhysicsStep's level written straight on Bullet, as a game without the wrapper would: the
// same world settings (solver iterations, no split impulse, no continuous boxes, broadphase
// prediction, one pass over all contacts while every body is awake), the same collision code
// for spheres and upright boxes, the same shapes, poses and insertion order, pairs without a
// contact response left out of the narrow phase, and the same robots walking with the same
// random headings. Trigger zones report what overlaps them each step, from the broadphase's pairs
// with the same exact volume tests. MeasureAgainstRaw checks both give the same positions and
// zone contacts.
class RawLevel {
public:
    explicit RawLevel(int bodies) {
        dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
        dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
        dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
        broadphase_.setVelocityPrediction(0.5f);
        broadphase_.m_deferedcollide = true;
        world_.setGravity({0, -9.81f, 0});
        world_.setForceUpdateAllAabbs(false);
        world_.getDispatchInfo().m_useContinuous = false;
        world_.getSolverInfo().m_numIterations = 4;
        world_.getSolverInfo().m_splitImpulse = 0;
        Random rng(7);
        std::vector<Vec3> robots;
        LevelLayout(rng, bodies, robots,
                    [this](Vec3 pos, Vec3 size, bool trigger) { AddStatic(pos, size, trigger); });
        for (size_t i = 0; i < robots.size(); ++i) AddRobot(robots[i], i % 2 == 1);
    }
    ~RawLevel() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : statics_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        for (Walk& w : walks_) {
            w.timer -= kStep;
            if (w.timer <= 0) {
                w.timer = random_.Range(1.0f, 3.0f);
                w.heading = Vec3{random_.Range(-1.0f, 1.0f), 0, random_.Range(-1.0f, 1.0f)}.normalized() *
                            random_.Range(2.0f, 4.0f);
            }
            btRigidBody& b = *w.body;
            b.setLinearVelocity({w.heading.x, b.getLinearVelocity().y(), w.heading.z});
            b.activate(true);
        }
        bool allAwake = true;
        for (auto& b : bodies_)
            if (b->getActivationState() != ACTIVE_TAG && b->getActivationState() != DISABLE_DEACTIVATION)
                allAwake = false;
        world_.getSimulationIslandManager()->setSplitIslands(!allAwake);
        world_.stepSimulation(kStep, 0, kStep);
        // Boxes where the step left the bodies, so that the pairs are those of the poses now.
        world_.updateAabbs();
        // What overlaps a zone now.
        overlaps_ = 0;
        btOverlappingPairCache* cache = world_.getPairCache();
        for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = cache->getOverlappingPairArray()[i];
            auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
            if (a->hasContactResponse()) std::swap(a, b);
            if (a->hasContactResponse() || !b->hasContactResponse() || b->isStaticObject()) continue;
            if (Touching(*a, *b)) ++overlaps_;
        }
    }

    std::vector<Vec3> Positions() const {
        std::vector<Vec3> out;
        for (auto& b : bodies_) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            out.push_back({p.x(), p.y(), p.z()});
        }
        return out;
    }
    int overlaps() const { return overlaps_; }

private:
    // Pairs with something that does not respond make no contacts.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return a->hasContactResponse() && b->hasContactResponse() &&
                   btCollisionDispatcher::needsCollision(a, b);
        }
    };
    struct Walk {
        btRigidBody* body;
        Vec3 heading{};
        float timer = 0;
    };

    static std::unique_ptr<btBoxShape> Box(Vec3 size) {
        Vec3 h = size * 0.5f;
        auto s = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        s->setMargin(std::min({0.02f, h.x, h.y, h.z}));
        return s;
    }

    void AddStatic(Vec3 pos, Vec3 size, bool trigger) {
        shapes_.push_back(Box(size));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), {pos.x, pos.y, pos.z}));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        // Static things never pair with each other.
        world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics_.push_back(std::move(o));
    }

    void AddRobot(Vec3 pos, bool sphere) {
        if (sphere)
            shapes_.push_back(std::make_unique<btSphereShape>(0.4f));
        else
            shapes_.push_back(Box({0.8f, 0.8f, 0.8f}));
        btCollisionShape* shape = shapes_.back().get();
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        auto b = std::make_unique<btRigidBody>(info);
        btTransform pose(btQuaternion::getIdentity(), {pos.x, pos.y, pos.z});
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        b->setMassProps(1.0f, inertia);
        b->updateInertiaTensor();
        b->setFlags((b->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        b->setDamping(0, 0);
        b->setAngularFactor(0);
        b->setAngularVelocity({0, 0, 0});
        world_.addRigidBody(b.get(), 1, -1);
        b->setGravity({0, -9.81f, 0});
        b->activate(true);
        walks_.push_back({b.get()});
        bodies_.push_back(std::move(b));
    }

    static bool Touching(const btCollisionObject& zone, const btCollisionObject& body) {
        const btVector3 half =
            static_cast<const btBoxShape*>(zone.getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 d = body.getWorldTransform().getOrigin() - zone.getWorldTransform().getOrigin();
        constexpr btScalar eps = 1e-4f;
        if (body.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar r = static_cast<const btSphereShape*>(body.getCollisionShape())->getRadius() + eps;
            btVector3 q(std::clamp(d.x(), -half.x(), half.x()), std::clamp(d.y(), -half.y(), half.y()),
                        std::clamp(d.z(), -half.z(), half.z()));
            return (d - q).length2() <= r * r;
        }
        const btVector3 hb =
            static_cast<const btBoxShape*>(body.getCollisionShape())->getHalfExtentsWithMargin();
        for (int i = 0; i < 3; ++i)
            if (std::fabs(d[i]) > half[i] + hb[i] + eps) return false;
        return true;
    }

    btDefaultCollisionConfiguration config_{[] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        return info;
    }()};
    Dispatcher dispatcher_{&config_};
    SphereBoxAlgorithm::CreateFunc sphereBox_{false}, boxSphere_{true};
    AlignedBoxBoxAlgorithm::CreateFunc boxBox_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<Walk> walks_;
    Random random_{1};  // a world's own random source starts from seed 1, as the robots' does
    int overlaps_ = 0;
};

// Positions of the robots' bodies, in the order they were made.
std::vector<Vec3> RobotPositions(World& world) {
    std::vector<Vec3> out;
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) out.push_back(rb->transform().position());
    return out;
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

// The level on the wrapper and on raw Bullet after `steps` steps: the largest difference in a
// robot's position, and the zone contacts of each.
struct Comparison {
    float worstPosition = 0;
    int ourContacts = 0, rawContacts = 0;
};

Comparison CompareWithRaw(int bodies, int steps) {
    std::vector<Vec3> ours, raw;
    Comparison c;
    {
        World world;
        BuildLevel(world, bodies);
        for (int i = 0; i < steps; ++i) world.Frame(kStep);
        ours = RobotPositions(world);
        c.ourContacts = static_cast<int>(PhysicsScene::Of(world).contactCount());
    }
    {
        RawLevel level(bodies);
        for (int i = 0; i < steps; ++i) level.Step();
        raw = level.Positions();
        c.rawContacts = level.overlaps();
    }
    c.worstPosition = ours.size() == raw.size() ? 0.0f : 1e9f;
    for (size_t i = 0; i < std::min(ours.size(), raw.size()); ++i)
        c.worstPosition = std::max(c.worstPosition, Distance(ours[i], raw[i]));
    return c;
}

// The same level on raw Bullet, for reference. Checked: after five steps every robot stands
// exactly where the wrapper's does, with as many zone contacts; after a hundred the zone
// contacts agree within 1 %. (From about the sixth step on, the two drift apart by rounding: the
// broadphase meets a few pairs in another order, and a crowd of colliding bodies amplifies that,
// so a robot or two may stand on the other side of a zone's edge.)
void BM_PhysicsStepRawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Comparison early = CompareWithRaw(n, 5);
    const Comparison late = CompareWithRaw(n, 100);
    if (early.worstPosition != 0 || early.ourContacts != early.rawContacts ||
        std::abs(late.ourContacts - late.rawContacts) * 100 > late.rawContacts)
        state.SkipWithError("the wrapper and raw Bullet disagree");
    RawLevel level(n);
    for (int i = 0; i < 50; ++i) level.Step();
    for (auto _ : state) level.Step();
    state.counters["diff_after_5"] = early.worstPosition;
    state.counters["diff_after_100"] = late.worstPosition;
    state.counters["contacts_ours"] = late.ourContacts;
    state.counters["contacts_raw"] = late.rawContacts;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStepRawBullet)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
