#include "host/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "host/core/BlockPool.h"
#include "host/core/Fault.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/AlignedBoxBoxAlgorithm.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereBoxAlgorithm.h"
#include "host/physics/SplitBroadphase.h"

namespace host {

namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

constexpr float kTeleportEpsilon = 1e-5f;
// Overlap counts from touching on; Bullet's margins make exact zero rare, so allow a hair.
constexpr btScalar kTouchDistance = 1e-4f;
constexpr float kRayCap = 1e5f;  // an "unlimited" ray, far beyond any level
constexpr int kContactIterations = 4;
constexpr int kJointIterations = 10;

// Drag as a per-step divisor (v /= 1 + drag * dt) expressed as Bullet's damping ((1 - d)^dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    double d = 1.0 - std::pow(1.0 + double(drag) * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool SameDesc(const Collider::ShapeDesc& a, const Collider::ShapeDesc& b) {
    return a.shape == b.shape && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

struct ShapeKey {
    Collider::ShapeDesc desc;
    Vec3 scale{};
    bool operator==(const ShapeKey& o) const { return SameDesc(desc, o.desc) && scale == o.scale; }
};

std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeDesc& d, Vec3 scale) {
    switch (d.shape) {
        case Collider::Shape::Box: {
            Vec3 h = Scale(Abs(d.size), scale) * 0.5f;
            auto s = std::make_unique<btBoxShape>(
                btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
            s->setMargin(std::min({0.02f, std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)}));
            return s;
        }
        case Collider::Shape::Sphere: {
            float r = std::fabs(d.radius) * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, 1e-3f));
        }
        case Collider::Shape::Capsule: {
            float axisScale = d.direction == 0 ? scale.x : (d.direction == 2 ? scale.z : scale.y);
            float radiusScale = d.direction == 0   ? std::max(scale.y, scale.z)
                                : d.direction == 2 ? std::max(scale.x, scale.y)
                                                   : std::max(scale.x, scale.z);
            float r = std::max(std::fabs(d.radius) * radiusScale, 1e-3f);
            float h = std::fabs(d.height) * axisScale;
            float cyl = std::max(h - 2 * r, 0.0f);
            if (cyl <= 0) return std::make_unique<btSphereShape>(r);
            if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    return nullptr;
}

// World pose of a collider's volume centre: its object's position and rotation, the centre
// offset scaled by the object's scale.
btTransform ColliderPose(const Collider& c, Vec3 scale) {
    const Transform& t = c.transform();
    Quat r = t.rotation();
    Vec3 p = t.position() + r * Scale(c.center, scale);
    return btTransform(ToBt(r), ToBt(p));
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// How a Bullet object in the world is tagged (its user index): a rigid body or one collider's
// own object (a solid collider without a body, or any trigger).
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

bool SamePose(Vec3 pa, Quat qa, Vec3 pb, Quat qb) {
    Vec3 d = pa - pb;
    if (d.x * d.x + d.y * d.y + d.z * d.z > kTeleportEpsilon * kTeleportEpsilon) return false;
    float dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    return std::fabs(std::fabs(dot) - 1.0f) < 1e-6f;
}

}  // namespace

struct BodyProxy;

namespace {
// A hash map whose nodes come from the block pool (entries come and go with every shot).
template <class K, class V>
using PooledMap =
    std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, BlockAllocator<std::pair<const K, V>>>;

// Bullet's own pieces (bodies, shapes, broadphase proxies, tree nodes, contact points) come and go
// with every shot: they take their memory from the block pool. Set before anything of Bullet's is
// made, as its allocator must not change while any of its memory is held.
const bool kBulletUsesBlockPool = [] {
    btAlignedAllocSetCustom(BlockPool::AllocateSized, BlockPool::FreeSized);
    return true;
}();
}  // namespace

struct ColliderProxy : PooledBlocks {
    Collider* collider = nullptr;
    uint32_t id = 0;  // registration order, for a stable contact order
    ShapeKey key;
    bool built = false;
    uint64_t seenStamp = 0;                   // the transform stamp when it was last synced
    std::unique_ptr<btCollisionShape> shape;  // its user pointer is this proxy
    // Its own object in the world: solid colliders without a body and every trigger. Solid
    // colliders of a body are part of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    Vec3 objectPos{};  // the object pose last synced
    Quat objectRot{};
    BodyProxy* body = nullptr;  // the body this collider moves with
    bool inCompound = false;
    btTransform local = btTransform::getIdentity();  // pose in the body, while in its shape
    bool trigger = false;
    int layer = 0;
    bool queued = false;  // waits for the next sync
    // A trigger's broadphase partners (each pair is held by the trigger with the lower id).
    PooledVector<btBroadphaseProxy*> partners;
};

struct BodyProxy : PooledBlocks {
    Rigidbody* rb = nullptr;
    uint32_t seq = 0;     // registration order: bodies sync in it
    bool queued = false;  // waits for the next sync
    std::unique_ptr<btRigidBody> body;
    btCompoundShape compound{true, 4};
    btSphereShape placeholder{0.01f};
    bool dirty = true;  // the compound needs rebuilding
    bool inWorld = false;
    bool hasShape = false;
    ColliderProxy* direct = nullptr;  // one collider at the body's origin: its shape without a compound
    int layer = 0;
    // Settings last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = false, isKinematic = false, freezeRotation = false, settingsApplied = false;
    // The object pose written back after the last step (or read from the object).
    Vec3 writtenPos{};
    Quat writtenRot{};
    bool hasWritten = false;
    bool moved = false;        // a kinematic body moved this step
    bool hasTriggers = false;  // trigger colliders move with it
    bool aabbFresh = false;    // its box was brought up to date since the last collision pass
    PooledVector<ColliderProxy*> children;
    PooledVector<JointProxy*> joints;  // the joints in the world that hold it
};

struct JointProxy : PooledBlocks {
    CharacterJoint* joint = nullptr;
    uint32_t seq = 0;     // registration order: joints sync in it
    bool queued = false;  // waits for the next sync
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    Vec3 anchor{}, axis{};
    float swing = 0, twist = 0;
};

namespace {

enum class ContactEvent { Enter, Stay, Exit };

struct Contact {
    uint64_t key = 0;  // ids of both colliders
    Ref<Collider> a, b;
    bool toldA = false, toldB = false;
    uint32_t seen = 0;  // the last step that found the overlap
};

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

ColliderProxy* ColliderOf(const btCollisionObject* obj) {
    return obj->getUserIndex() == kColliderTag ? static_cast<ColliderProxy*>(obj->getUserPointer()) : nullptr;
}
BodyProxy* BodyOf(const btCollisionObject* obj) {
    return obj->getUserIndex() == kBodyTag ? static_cast<BodyProxy*>(obj->getUserPointer()) : nullptr;
}

// The collider a ray hit: a collider's own object, or the part of a body's shape that was hit.
ColliderProxy* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    if (ColliderProxy* cp = ColliderOf(r.m_collisionObject)) return cp;
    BodyProxy* bp = BodyOf(r.m_collisionObject);
    if (!bp || !bp->hasShape) return nullptr;
    if (bp->direct) return bp->direct;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (child < 0 || child >= bp->compound.getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(bp->compound.getChildShape(child)->getUserPointer());
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    btVector3 normal;
    ColliderProxy* hit = nullptr;
    bool Wanted(const ColliderProxy& cp) const {
        return cp.built && (mask & LayerBit(cp.layer)) != 0 && (triggers || !cp.trigger);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderProxy* cp = ColliderOf(obj)) return Wanted(*cp);
        BodyProxy* bp = BodyOf(obj);
        return bp && bp->hasShape;  // its parts are filtered one by one
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ColliderProxy* cp = HitCollider(r);
        if (!cp || !Wanted(*cp)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = cp;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// A pair where either side has no contact response (every trigger) makes no contacts at all,
// so nothing but a responding pair ever reaches the solver: split into islands or not (while
// every body is awake it is handed every contact manifold). Triggers meet only in our own
// overlap pass.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->hasContactResponse() && b->hasContactResponse() &&
               btCollisionDispatcher::needsCollision(a, b);
    }
};

// The trigger a broadphase pair belongs to (of two triggers the one with the lower id), or none.
ColliderProxy* TriggerOf(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btBroadphaseProxy*& other) {
    ColliderProxy* c0 = ColliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    ColliderProxy* c1 = ColliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (c0 && !c0->trigger) c0 = nullptr;
    if (c1 && !c1->trigger) c1 = nullptr;
    if (c0 && c1 && c1->id < c0->id) c0 = nullptr;
    if (c0) {
        other = p1;
        return c0;
    }
    other = p0;
    return c1;
}

// Keeps each trigger's list of broadphase partners as the broadphase adds and drops pairs, so
// the overlap pass visits the trigger pairs alone instead of every pair. The broadphase tells of
// each pair once as it comes and once as it goes; where each partner stands in its trigger's list
// is kept by pair, so that a trigger amid thousands of others (a volley on one spot) adds and
// drops each in constant time.
struct TriggerPairs : btOverlappingPairCallback {
    PooledMap<uint64_t, uint32_t> slot;  // (trigger id, partner's broadphase id) -> index in the list

    static uint64_t Key(const ColliderProxy& t, const btBroadphaseProxy* other) {
        return (uint64_t(t.id) << 32) | uint32_t(other->m_uniqueId);
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        btBroadphaseProxy* other = nullptr;
        if (ColliderProxy* t = TriggerOf(p0, p1, other)) {
            auto [it, added] = slot.emplace(Key(*t, other), uint32_t(t->partners.size()));
            if (added) t->partners.push_back(other);
        }
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        btBroadphaseProxy* other = nullptr;
        if (ColliderProxy* t = TriggerOf(p0, p1, other)) {
            auto it = slot.find(Key(*t, other));
            if (it == slot.end()) return nullptr;
            auto& list = t->partners;
            const uint32_t at = it->second;
            slot.erase(it);
            if (at + 1 != list.size()) {
                list[at] = list.back();
                slot.find(Key(*t, list[at]))->second = at;
            }
            list.pop_back();
        }
        return nullptr;
    }
    // A trigger leaving the world: its list goes with it.
    void Forget(ColliderProxy& t) {
        for (btBroadphaseProxy* other : t.partners) slot.erase(Key(t, other));
        t.partners.clear();
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

// Bodies moved by the step get their boxes brought up to date right after it (for ray casts and
// the trigger pass); the next step's collision pass then skips those instead of redoing them.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* obj = m_collisionObjects[i];
            if (BodyProxy* bp = BodyOf(obj); bp && bp->aabbFresh) {
                bp->aabbFresh = false;
                continue;
            }
            if (!obj->getBroadphaseHandle()) continue;  // a body without a shape
            if (m_forceUpdateAllAabbs || obj->isActive()) updateSingleAabb(obj);
        }
    }
};

// Exact overlap tests of two volumes at their world poses, with a hair of tolerance.
bool SpheresTouch(const btVector3& ca, btScalar ra, const btVector3& cb, btScalar rb) {
    btScalar r = ra + rb + kTouchDistance;
    return (ca - cb).length2() <= r * r;
}

bool SphereTouchesBox(const btVector3& c, btScalar r, const btTransform& box, const btVector3& half) {
    btVector3 p = box.invXform(c);
    btVector3 q(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                std::clamp(p.z(), -half.z(), half.z()));
    btScalar reach = r + kTouchDistance;
    return (p - q).length2() <= reach * reach;
}

// Separating axes of two oriented boxes: the 3 + 3 face normals and the 9 edge crossings.
bool BoxesTouch(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    btScalar R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
    const btScalar eps = kTouchDistance;
    for (int i = 0; i < 3; ++i) {
        btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb + eps) return false;
    }
    for (int j = 0; j < 3; ++j) {
        btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j] + eps) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb + eps) return false;
        }
    }
    return true;
}

}  // namespace

struct PhysicsScene::Impl {
    // One world for everything: bodies, solid colliders without a body, and triggers (which
    // make no contacts; the overlap pass below tests them against what the broadphase pairs
    // them with). Ray casts go to the same world.
    btDefaultCollisionConfiguration config{[] {
        btDefaultCollisionConstructionInfo info;
        // Room for the pairs of a level's worth of bodies without falling back to the heap.
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        return info;
    }()};
    Dispatcher dispatcher{&config};
    TriggerPairs triggerPairs;
    SphereBoxAlgorithm::CreateFunc sphereBox{false}, boxSphere{true};
    AlignedBoxBoxAlgorithm::CreateFunc boxBox;

    struct PairFilter : btOverlapFilterCallback {
        const Impl* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return scene->Pairs(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                *static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } pairFilter;
    SplitBroadphase broadphase{[](const btCollisionObject& o) {
        // Moving kinematic bodies meet neither each other nor static solids: a tree of their own.
        return o.getUserIndex() == kBodyTag && o.isKinematicObject();
    }};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<ColliderProxy*> triggers;  // the triggers in the world, each with its own object
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    PooledMap<const GameObject*, BodyProxy*> bodyOfObject;
    uint32_t nextColliderId = 1;
    Vec3 gravity{0, -9.81f, 0};
    uint32_t layerMasks[32];

    // Contacts in the order they began.
    std::vector<Contact> contacts;
    PooledMap<uint64_t, size_t> contactIndex;
    uint32_t stepCount = 0;
    struct Event {
        ContactEvent kind;
        Contact contact;
    };
    std::vector<Event> queue;  // delivered from queueHead on
    size_t queueHead = 0;
    bool delivering = false;
    std::vector<std::pair<uint64_t, std::pair<ColliderProxy*, ColliderProxy*>>> overlapScratch;
    std::vector<Event> enters, stays, exits;

    // A sync looks only at what changed since the last one: colliders and bodies that are new, were
    // told to look again (a body coming or going, layer filters), or whose objects changed (moved,
    // reparented, a new layer, a setting of theirs: the transforms' watch hook); joints that are
    // new, had a setting changed, or may have new bodies (one came or went). Each list syncs in
    // registration order, as a pass over every one would, so Bullet sees the same operations.
    struct Watch {
        Transform* transform = nullptr;  // none: a free record
        PooledVector<ColliderProxy*> colliders;
        PooledVector<BodyProxy*> bodies;
    };
    std::vector<Watch> watches;  // by the transform's watch tag - 1
    std::vector<uint32_t> freeWatches;
    std::vector<ColliderProxy*> pendingColliders;
    std::vector<BodyProxy*> pendingBodies;
    std::vector<BodyProxy*> movedBodies;  // kinematic bodies the last sync moved
    std::vector<JointProxy*> pendingJoints;
    uint32_t nextBodySeq = 1, nextJointSeq = 1;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
        dynamics.setGravity(ToBt(gravity));
        // Static colliders and triggers move only when we move them; keep Bullet from
        // recomputing every sleeping object's box.
        dynamics.setForceUpdateAllAabbs(false);
        // Boxes of moving bodies hold where they are, not also where they are heading: the
        // broadphase's own margins and prediction already reach ahead, and a box then depends
        // on the pose alone, so one brought up to date after a step stays right for the next.
        dynamics.getDispatchInfo().m_useContinuous = false;
        pairFilter.scene = this;
        dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
        dynamics.getPairCache()->setInternalGhostPairCallback(&triggerPairs);
        // A game's bodies walk, fall and get pushed; they need no precise stacking: fewer solver
        // iterations for contacts (joints keep theirs), and no split impulse pass.
        btContactSolverInfo& solverInfo = dynamics.getSolverInfo();
        solverInfo.m_numIterations = kContactIterations;
        solverInfo.m_splitImpulse = 0;
        // Spheres against boxes in closed form rather than by the general convex test.
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        // Upright boxes that cannot turn (robots on the floor, against walls) touch at one point.
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
        // Leaves of moving bodies reach ahead of them, so the tree is rebuilt less often.
        broadphase.setVelocityPrediction(0.5f);
    }

    ~Impl() {
        for (auto& j : joints)
            if (j->constraint) dynamics.removeConstraint(j->constraint.get());
        for (auto& b : bodies)
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->object) dynamics.removeCollisionObject(c->object.get());
    }

    void Queue(ColliderProxy& cp) {
        if (cp.queued) return;
        cp.queued = true;
        pendingColliders.push_back(&cp);
    }
    void Queue(BodyProxy& bp) {
        if (bp.queued) return;
        bp.queued = true;
        pendingBodies.push_back(&bp);
    }
    // The record of a watched transform, or none (a tag another scene gave it).
    Watch* WatchFor(const Transform& t) {
        const uint32_t tag = t.watchTag();
        if (tag == 0 || tag > watches.size() || watches[tag - 1].transform != &t) return nullptr;
        return &watches[tag - 1];
    }
    void Queue(JointProxy& jp) {
        if (jp.queued) return;
        jp.queued = true;
        pendingJoints.push_back(&jp);
    }
    // A body came or went: every joint looks for its bodies again.
    void QueueJoints() {
        for (auto& jp : joints) Queue(*jp);
    }
    void Touched(const Transform& t) {
        Watch* w = WatchFor(t);
        if (!w) return;
        for (ColliderProxy* cp : w->colliders) Queue(*cp);
        for (BodyProxy* bp : w->bodies) Queue(*bp);
    }
    Watch& WatchOf(GameObject& obj) {
        Transform& t = obj.transform();
        if (Watch* w = WatchFor(t)) return *w;
        uint32_t i;
        if (!freeWatches.empty()) {
            i = freeWatches.back();
            freeWatches.pop_back();
        } else {
            i = static_cast<uint32_t>(watches.size());
            watches.emplace_back();
        }
        watches[i].transform = &t;
        t.SetWatchTag(i + 1);
        return watches[i];
    }
    void Unwatch(const GameObject& obj, const void* proxy) {
        Watch* w = WatchFor(obj.transform());
        if (!w) return;
        std::erase(w->colliders, proxy);
        std::erase(w->bodies, proxy);
        if (!w->colliders.empty() || !w->bodies.empty()) return;
        w->transform->SetWatchTag(0);
        w->transform = nullptr;
        freeWatches.push_back(static_cast<uint32_t>(w - watches.data()));
    }

    void UpdateAabb(BodyProxy& bp) {
        if (!bp.body->getBroadphaseHandle()) return;
        dynamics.updateSingleAabb(bp.body.get());
        bp.aabbFresh = true;
    }

    bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] & (1u << (b & 31))) != 0; }

    // Which pairs the broadphase keeps: solid pairs that can respond, and trigger pairs that
    // can report (a body on at least one side, not the same body or object).
    bool Pairs(const btCollisionObject& o0, const btCollisionObject& o1) const {
        ColliderProxy* c0 = ColliderOf(&o0);
        ColliderProxy* c1 = ColliderOf(&o1);
        BodyProxy* b0 = BodyOf(&o0);
        BodyProxy* b1 = BodyOf(&o1);
        if ((!c0 && !b0) || (!c1 && !b1)) return false;
        if ((b0 && !b0->hasShape) || (b1 && !b1->hasShape)) return false;
        if ((c0 && c0->trigger) || (c1 && c1->trigger)) {
            if (!c0 || !c0->trigger) {
                std::swap(c0, c1);
                std::swap(b0, b1);
            }
            // c0 is a trigger; the other side is a trigger, a bodiless solid or a body.
            if (b1) return b1 != c0->body;  // layers are checked per collider of the body
            if (!c0->body && !c1->body) return false;
            if (c0->body && c0->body == c1->body) return false;
            if (&c0->collider->gameObject() == &c1->collider->gameObject()) return false;
            return LayersCollide(c0->layer, c1->layer);
        }
        // Two solids: at least one must be a dynamic body for a response.
        bool moves0 = b0 && !o0.isStaticOrKinematicObject();
        bool moves1 = b1 && !o1.isStaticOrKinematicObject();
        if (!moves0 && !moves1) return false;
        return LayersCollide(b0 ? b0->layer : c0->layer, b1 ? b1->layer : c1->layer);
    }

    // The registered body a collider moves with: its own object's, else the nearest parent's.
    BodyProxy* FindAttached(const Collider& c) const {
        if (bodyOfObject.empty()) return nullptr;
        for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
            auto it = bodyOfObject.find(o);
            if (it != bodyOfObject.end()) return it->second;
        }
        return nullptr;
    }

    void RemoveObject(ColliderProxy& cp) {
        if (!cp.object) return;
        dynamics.removeCollisionObject(cp.object.get());
        cp.object.reset();
        triggerPairs.Forget(cp);
        if (cp.trigger) std::erase(triggers, &cp);
    }

    void AddObject(ColliderProxy& cp) {
        cp.object = std::make_unique<btCollisionObject>();
        btCollisionObject& obj = *cp.object;
        obj.setCollisionShape(cp.shape.get());
        obj.setUserIndex(kColliderTag);
        obj.setUserPointer(&cp);
        const Transform& t = cp.collider->transform();
        cp.objectPos = t.position();
        cp.objectRot = t.rotation();
        obj.setWorldTransform(ColliderPose(*cp.collider, cp.key.scale));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (cp.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj.setCollisionFlags(flags);
        // As Bullet does for static bodies: asleep, so resting bodies skip the pair.
        obj.setActivationState(ISLAND_SLEEPING);
        dynamics.addCollisionObject(&obj, LayerBit(cp.layer), static_cast<int>(layerMasks[cp.layer & 31]));
        if (cp.trigger) triggers.push_back(&cp);
    }

    // Moves a collider's own object after its scene object, when that moved.
    void SyncObject(ColliderProxy& cp) {
        const Transform& t = cp.collider->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (SamePose(p, q, cp.objectPos, cp.objectRot)) return;
        cp.objectPos = p;
        cp.objectRot = q;
        cp.object->setWorldTransform(ColliderPose(*cp.collider, cp.key.scale));
        dynamics.updateSingleAabb(cp.object.get());
    }

    void DetachFromBody(ColliderProxy& cp) {
        if (cp.body) {
            auto& ch = cp.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &cp), ch.end());
            if (cp.inCompound) {
                if (cp.body->direct == &cp) {
                    cp.body->body->setCollisionShape(&cp.body->placeholder);
                    cp.body->direct = nullptr;
                } else {
                    cp.body->compound.removeChildShape(cp.shape.get());
                }
            }
            cp.body->dirty = true;
            Queue(*cp.body);
        }
        cp.inCompound = false;
        cp.body = nullptr;
    }

    void RebuildBody(BodyProxy& bp) {
        Rigidbody& rb = *bp.rb;
        if (bp.inWorld) dynamics.removeRigidBody(bp.body.get());
        bp.inWorld = false;
        while (bp.compound.getNumChildShapes() > 0)
            bp.compound.removeChildShapeByIndex(bp.compound.getNumChildShapes() - 1);
        btTransform bodyPose = ObjectPose(rb.transform());
        btTransform inv = bodyPose.inverse();
        bp.hasShape = false;
        bp.hasTriggers = false;
        bp.direct = nullptr;
        int solids = 0;
        ColliderProxy* only = nullptr;
        for (ColliderProxy* cp : bp.children) {
            cp->inCompound = false;
            if (cp->trigger) bp.hasTriggers = true;
            if (cp->trigger || !cp->shape) continue;
            ++solids;
            only = cp;
        }
        if (solids == 1 && &only->collider->gameObject() == &rb.gameObject() &&
            only->collider->center == Vec3{}) {
            only->inCompound = true;
            only->local.setIdentity();
            bp.direct = only;
            bp.hasShape = true;
            bp.body->setCollisionShape(only->shape.get());
        } else {
            for (ColliderProxy* cp : bp.children) {
                if (cp->trigger || !cp->shape) continue;
                Vec3 scale = Abs(cp->collider->transform().lossyScale());
                cp->local = inv * ColliderPose(*cp->collider, scale);
                bp.compound.addChildShape(cp->local, cp->shape.get());
                cp->inCompound = true;
                bp.hasShape = true;
            }
            bp.compound.recalculateLocalAabb();
            bp.body->setCollisionShape(bp.hasShape ? static_cast<btCollisionShape*>(&bp.compound)
                                                   : &bp.placeholder);
        }
        bp.settingsApplied = false;
        bp.dirty = false;
    }

    // Parts of a compound body whose objects moved within it (animated limbs) follow.
    void SyncCompound(BodyProxy& bp) {
        btTransform inv;
        bool haveInv = false;
        bool changed = false;
        for (int i = 0; i < bp.compound.getNumChildShapes(); ++i) {
            auto* cp = static_cast<ColliderProxy*>(bp.compound.getChildShape(i)->getUserPointer());
            if (!cp) continue;
            if (!haveInv) {
                inv = ObjectPose(bp.rb->transform()).inverse();
                haveInv = true;
            }
            btTransform local = inv * ColliderPose(*cp->collider, cp->key.scale);
            Vec3 p = FromBt(local.getOrigin()), p0 = FromBt(cp->local.getOrigin());
            if (SamePose(p, FromBt(local.getRotation()), p0, FromBt(cp->local.getRotation()))) continue;
            cp->local = local;
            bp.compound.updateChildTransform(i, local, false);
            changed = true;
        }
        if (changed) {
            bp.compound.recalculateLocalAabb();
            if (bp.inWorld) UpdateAabb(bp);
        }
    }

    void ApplySettings(BodyProxy& bp, float dt) {
        Rigidbody& rb = *bp.rb;
        int layer = rb.gameObject().layer();
        bool same = bp.settingsApplied && bp.mass == rb.mass && bp.drag == rb.drag &&
                    bp.angularDrag == rb.angularDrag && bp.useGravity == rb.useGravity &&
                    bp.isKinematic == rb.isKinematic && bp.freezeRotation == rb.freezeRotation &&
                    bp.layer == layer && bp.inWorld;
        if (same) return;
        btRigidBody* body = bp.body.get();
        if (bp.inWorld) dynamics.removeRigidBody(body);
        bp.inWorld = false;
        float mass = rb.isKinematic ? 0.0f : std::max(rb.mass.get(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (rb.isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setActivationState(DISABLE_DEACTIVATION);
        } else if (body->getActivationState() == DISABLE_DEACTIVATION) {
            body->forceActivationState(ACTIVE_TAG);
        }
        body->setCollisionFlags(flags);
        int bodyFlags = body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
        // A body that cannot turn has no gyroscopic effect to compute.
        if (rb.freezeRotation) {
            bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        } else {
            bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        }
        body->setFlags(bodyFlags);
        body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        if (rb.freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
        bp.layer = layer;
        int group = bp.hasShape ? LayerBit(layer) : 0;
        int mask = bp.hasShape ? static_cast<int>(layerMasks[layer & 31]) : 0;
        dynamics.addRigidBody(body, group, mask);
        // A body without a solid shape (a bullet: its trigger is an object of its own) meets
        // nothing and no ray: it moves with the simulation but stays out of the broadphase.
        if (!bp.hasShape) {
            btBroadphaseInterface* broad = dynamics.getBroadphase();
            broad->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), &dispatcher);
            broad->destroyProxy(body->getBroadphaseHandle(), &dispatcher);
            body->setBroadphaseHandle(nullptr);
        }
        body->setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        body->activate(true);
        bp.inWorld = true;
        bp.mass = rb.mass;
        bp.drag = rb.drag;
        bp.angularDrag = rb.angularDrag;
        bp.useGravity = rb.useGravity;
        bp.isKinematic = rb.isKinematic;
        bp.freezeRotation = rb.freezeRotation;
        bp.settingsApplied = true;
    }

    // Brings the colliders, bodies and joints in line with the scene objects: those that changed.
    void Prepare(float dt) {
        if (!pendingColliders.empty()) {
            std::sort(pendingColliders.begin(), pendingColliders.end(),
                      [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
            for (size_t k = 0; k < pendingColliders.size(); ++k) {
                ColliderProxy& cp = *pendingColliders[k];
                cp.queued = false;
                SyncCollider(cp);
            }
            pendingColliders.clear();
        }
        for (BodyProxy* bp : movedBodies) bp->moved = false;
        movedBodies.clear();
        if (!pendingBodies.empty()) {
            std::sort(pendingBodies.begin(), pendingBodies.end(),
                      [](const BodyProxy* a, const BodyProxy* b) { return a->seq < b->seq; });
            for (size_t k = 0; k < pendingBodies.size(); ++k) {
                BodyProxy& bp = *pendingBodies[k];
                bp.queued = false;
                SyncBody(bp, dt);
            }
            pendingBodies.clear();
        }
        if (!pendingJoints.empty()) {
            std::sort(pendingJoints.begin(), pendingJoints.end(),
                      [](const JointProxy* a, const JointProxy* b) { return a->seq < b->seq; });
            for (size_t k = 0; k < pendingJoints.size(); ++k) {
                JointProxy& jp = *pendingJoints[k];
                jp.queued = false;
                SyncJoint(jp);
            }
            pendingJoints.clear();
        }
        // A moving kinematic body wakes what hangs on it (Bullet would leave that asleep).
        for (BodyProxy* bp : movedBodies)
            for (JointProxy* jp : bp->joints) {
                jp->a->body->activate(true);
                if (jp->b) jp->b->body->activate(true);
            }
    }

    void SyncCollider(ColliderProxy& cp) {
        Collider& c = *cp.collider;
        const int layer = c.gameObject().layer();
        const Collider::ShapeDesc desc = c.shapeDesc();
        // Unmoved since the last sync (its transform's stamp), same settings, and not told to
        // look for its body again (a body coming or going below it sets its layer to -1):
        // nothing to do.
        if (cp.built && cp.layer == layer && cp.trigger == c.isTrigger &&
            c.transform().changeStamp() <= cp.seenStamp && SameDesc(desc, cp.key.desc))
            return;
        cp.seenStamp = Transform::currentStamp();
        Vec3 scale = Abs(c.transform().lossyScale());
        ShapeKey key{desc, scale};
        // A body on the collider's own object is the nearest there can be (it detaches its
        // colliders when it goes); else look up the object and its parents.
        BodyProxy* attached =
            cp.body && &cp.body->rb->gameObject() == &c.gameObject() ? cp.body : FindAttached(c);
        bool shapeChanged = !cp.built || !(key == cp.key);
        bool roleChanged =
            shapeChanged || attached != cp.body || c.isTrigger != cp.trigger || layer != cp.layer;
        if (!roleChanged) {
            if (cp.object) SyncObject(cp);
            // A part of a body's shape that moved within it: the body follows.
            if (cp.body && cp.inCompound && cp.body->direct != &cp) Queue(*cp.body);
            return;
        }
        DetachFromBody(cp);
        RemoveObject(cp);
        if (shapeChanged) {
            cp.shape = MakeShape(key.desc, scale);
            cp.shape->setUserPointer(&cp);
            cp.key = key;
        }
        cp.trigger = c.isTrigger;
        cp.layer = layer;
        cp.built = true;
        cp.body = attached;
        if (attached) {
            attached->children.push_back(&cp);
            attached->dirty = true;
            Queue(*attached);
        }
        if (!attached || cp.trigger) AddObject(cp);
    }

    void SyncBody(BodyProxy& bp, float dt) {
        if (bp.dirty) RebuildBody(bp);
        ApplySettings(bp, dt);
        btRigidBody* body = bp.body.get();
        const Transform& t = bp.rb->transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        bool same = bp.hasWritten && SamePose(pos, rot, bp.writtenPos, bp.writtenRot);
        bp.moved = false;
        if (bp.rb->isKinematic) {
            bp.moved = !same;
            if (!same) {
                btTransform pose(ToBt(rot), ToBt(pos));
                body->setWorldTransform(pose);
                if (body->getMotionState() == nullptr && !bp.hasWritten)
                    body->setInterpolationWorldTransform(pose);
                UpdateAabb(bp);
                movedBodies.push_back(&bp);
            }
        } else if (!same) {
            // Moved by someone else (or new): start from there, keeping the velocity.
            btTransform pose(ToBt(rot), ToBt(pos));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            UpdateAabb(bp);
        }
        if (!same) {
            bp.writtenPos = pos;
            bp.writtenRot = rot;
            bp.hasWritten = true;
        }
        if (!bp.direct && bp.hasShape) SyncCompound(bp);
    }

    // Bullet solves the contacts island by island so that islands gone to sleep can be skipped.
    // While every body is awake and none about to sleep there is nothing to skip: one pass over
    // all contacts does the same work without first sorting them into islands.
    void ChooseIslandSolve() {
        bool allAwake = true;
        for (auto& owned : bodies) {
            int state = owned->body->getActivationState();
            if (owned->inWorld && state != ACTIVE_TAG && state != DISABLE_DEACTIVATION) {
                allAwake = false;
                break;
            }
        }
        dynamics.getSimulationIslandManager()->setSplitIslands(!allAwake);
    }

    void DropConstraint(JointProxy& jp) {
        if (jp.constraint) dynamics.removeConstraint(jp.constraint.get());
        jp.constraint.reset();
        if (jp.a) std::erase(jp.a->joints, &jp);
        if (jp.b) std::erase(jp.b->joints, &jp);
        jp.a = jp.b = nullptr;
    }

    void SyncJoint(JointProxy& jp) {
        CharacterJoint& j = *jp.joint;
        BodyProxy* a = nullptr;
        if (auto* rb = j.gameObject().GetComponent<Rigidbody>()) a = rb->proxy_;
        BodyProxy* b = nullptr;
        if (Rigidbody* rb = j.connectedBody.Get()) b = rb->proxy_;
        if (j.connectedBody.Get() && !b) a = nullptr;  // connected body inactive: no joint for now
        bool same = jp.constraint && jp.a == a && jp.b == b && jp.anchor == j.anchor && jp.axis == j.axis &&
                    jp.swing == j.swingLimit && jp.twist == j.twistLimit;
        if (same) return;
        DropConstraint(jp);
        if (!a || a == b) return;
        // The joint frame: at the anchor, its X axis along the twist axis.
        Vec3 axis = j.axis->normalized();
        if (axis.sqrMagnitude() < 1e-8f) axis = Vec3::right();
        btVector3 x = ToBt(axis);
        btVector3 y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        btVector3 z = x.cross(y).normalized();
        y = z.cross(x).normalized();
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        Vec3 scaledAnchor = Scale(j.anchor, j.transform().lossyScale());
        btTransform frameA(basis, ToBt(scaledAnchor));
        btTransform worldFrame = a->body->getWorldTransform() * frameA;
        if (b) {
            btTransform frameB = b->body->getWorldTransform().inverse() * worldFrame;
            jp.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        } else {
            jp.constraint = std::make_unique<btConeTwistConstraint>(*a->body, frameA);
        }
        float swing = std::clamp(j.swingLimit.get(), 0.0f, 180.0f) * kDeg2Rad;
        float twist = std::clamp(j.twistLimit.get(), 0.0f, 180.0f) * kDeg2Rad;
        jp.constraint->setLimit(swing, swing, twist);
        // Joints keep Bullet's full iteration count; contacts do with fewer.
        jp.constraint->setOverrideNumSolverIterations(kJointIterations);
        dynamics.addConstraint(jp.constraint.get(), true);
        a->body->activate(true);
        if (b) b->body->activate(true);
        jp.a = a;
        jp.b = b;
        a->joints.push_back(&jp);
        if (b) b->joints.push_back(&jp);
        jp.anchor = j.anchor;
        jp.axis = j.axis;
        jp.swing = j.swingLimit;
        jp.twist = j.twistLimit;
    }

    // Dynamic bodies move their objects; what moved gets its box brought up to date, so that
    // ray casts and the overlap pass see the poses the step ended with.
    void WriteBack() {
        for (auto& owned : bodies) {
            BodyProxy& bp = *owned;
            if (bp.rb->isKinematic || !bp.inWorld) continue;
            btRigidBody* body = bp.body.get();
            if (!body->isActive() && bp.hasWritten) continue;
            const btTransform& pose = body->getWorldTransform();
            Vec3 pos = FromBt(pose.getOrigin());
            Quat rot = bp.rb->freezeRotation ? bp.writtenRot : FromBt(pose.getRotation());
            if (bp.hasWritten && SamePose(pos, rot, bp.writtenPos, bp.writtenRot)) continue;
            Transform& t = bp.rb->transform();
            // The colliders of the body's object need no second look at the next sync for what the
            // body writes: they are its shape, or triggers synced below. The bodies there do (the
            // parts of a compound body are compared with its new pose); what hangs below its object
            // hears of the move itself.
            const uint32_t tag = t.watchTag();
            t.SetWatchTag(0);
            t.SetPosition(pos);
            if (!bp.rb->freezeRotation) t.SetRotation(rot);
            t.SetWatchTag(tag);
            if (Watch* w = WatchFor(t))
                for (BodyProxy* other : w->bodies) Queue(*other);
            // Read back what the transform holds, so rounding in it never looks like a teleport.
            bp.writtenPos = t.position();
            bp.writtenRot = t.rotation();
            bp.hasWritten = true;
            if (bp.hasShape) UpdateAabb(bp);
        }
        for (auto& owned : bodies) {
            if (!owned->hasTriggers) continue;
            for (ColliderProxy* cp : owned->children)
                if (cp->object) SyncObject(*cp);
        }
    }

    // World pose of a collider's volume: its own object's, or its place in its body.
    static btTransform PoseOf(const ColliderProxy& cp) {
        if (cp.object) return cp.object->getWorldTransform();
        const btTransform& body = cp.body->body->getWorldTransform();
        return cp.body->direct == &cp ? body : body * cp.local;
    }

    static bool Touching(const ColliderProxy& a, const ColliderProxy& b) {
        btTransform ta = PoseOf(a), tb = PoseOf(b);
        int kindA = a.shape->getShapeType(), kindB = b.shape->getShapeType();
        const btCollisionShape* sa = a.shape.get();
        const btCollisionShape* sb = b.shape.get();
        if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
            std::swap(ta, tb);
            std::swap(kindA, kindB);
            std::swap(sa, sb);
        }
        if (kindA == SPHERE_SHAPE_PROXYTYPE) {
            btScalar ra = static_cast<const btSphereShape*>(sa)->getRadius();
            if (kindB == SPHERE_SHAPE_PROXYTYPE)
                return SpheresTouch(ta.getOrigin(), ra, tb.getOrigin(),
                                    static_cast<const btSphereShape*>(sb)->getRadius());
            if (kindB == BOX_SHAPE_PROXYTYPE)
                return SphereTouchesBox(ta.getOrigin(), ra, tb,
                                        static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin());
        }
        if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
            return BoxesTouch(ta, static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), tb,
                              static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin());
        // Capsules: the general convex distance.
        auto* ca = static_cast<const btConvexShape*>(sa);
        auto* cb = static_cast<const btConvexShape*>(sb);
        btGjkEpaSolver2::sResults r;
        btVector3 guess = tb.getOrigin() - ta.getOrigin();
        if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
        if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r))
            return r.status == btGjkEpaSolver2::sResults::Penetrating;
        // GJK ran on the cores; the margins (a sphere's or capsule's radius) come on top.
        return r.distance - ca->getMarginNonVirtual() - cb->getMarginNonVirtual() <= kTouchDistance;
    }

    void Consider(ColliderProxy* a, ColliderProxy* b) {
        if (!(a->body || b->body)) return;
        if (a->body && a->body == b->body) return;
        if (&a->collider->gameObject() == &b->collider->gameObject()) return;
        if (a->collider->destroying() || b->collider->destroying()) return;
        if (!LayersCollide(a->layer, b->layer)) return;
        if (!Touching(*a, *b)) return;
        ColliderProxy* lo = a->id < b->id ? a : b;
        ColliderProxy* hi = a->id < b->id ? b : a;
        overlapScratch.push_back({PairKey(lo->id, hi->id), {lo, hi}});
    }

    // Which collider pairs overlap exactly now, keyed and sorted by their ids: of the pairs
    // the broadphase keeps, those with a trigger, tested volume against volume.
    void FindOverlaps() {
        overlapScratch.clear();
        for (ColliderProxy* t : triggers) {
            for (btBroadphaseProxy* partner : t->partners) {
                auto* obj = static_cast<const btCollisionObject*>(partner->m_clientObject);
                if (ColliderProxy* c = ColliderOf(obj)) {
                    Consider(t, c);
                    continue;
                }
                // A trigger and a body: each solid part of the body.
                BodyProxy* bp = BodyOf(obj);
                if (!bp) continue;
                for (ColliderProxy* part : bp->children)
                    if (part->inCompound) Consider(t, part);
            }
        }
        std::sort(overlapScratch.begin(), overlapScratch.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
    }

    void UpdateContacts() {
        FindOverlaps();
        ++stepCount;
        enters.clear();
        stays.clear();
        exits.clear();
        size_t old = contacts.size();
        for (auto& [key, pair] : overlapScratch) {
            auto it = contactIndex.find(key);
            if (it != contactIndex.end()) {
                contacts[it->second].seen = stepCount;
                continue;
            }
            // The trigger side is side A; between two triggers the older one.
            ColliderProxy* a = pair.first;
            ColliderProxy* b = pair.second;
            if (!a->trigger && b->trigger) std::swap(a, b);
            Contact c{key, Ref<Collider>(a->collider), Ref<Collider>(b->collider), false, false, stepCount};
            contactIndex.emplace(key, contacts.size());
            contacts.push_back(c);
            enters.push_back({ContactEvent::Enter, c});
        }
        size_t kept = 0;
        for (size_t i = 0; i < contacts.size(); ++i) {
            if (contacts[i].seen != stepCount) {
                exits.push_back({ContactEvent::Exit, contacts[i]});
                contactIndex.erase(contacts[i].key);
                continue;
            }
            if (i < old) stays.push_back({ContactEvent::Stay, contacts[i]});
            if (kept != i) {
                contacts[kept] = contacts[i];
                contactIndex.find(contacts[kept].key)->second = kept;
            }
            ++kept;
        }
        contacts.resize(kept);
        queue.insert(queue.end(), enters.begin(), enters.end());
        queue.insert(queue.end(), stays.begin(), stays.end());
        queue.insert(queue.end(), exits.begin(), exits.end());
        Drain();
    }

    void Reindex() {
        contactIndex.clear();
        for (size_t i = 0; i < contacts.size(); ++i) contactIndex[contacts[i].key] = i;
    }

    Contact* Active(uint64_t key) {
        auto it = contactIndex.find(key);
        return it == contactIndex.end() ? nullptr : &contacts[it->second];
    }

    static void Send(ContactEvent kind, GameObject& target, Collider& other) {
        // By index: handlers may add components (which then hear from the next event on).
        size_t n = target.components().size();
        for (size_t i = 0; i < n && i < target.components().size(); ++i) {
            Component* comp = target.components()[i];
            if (!comp->isActiveAndEnabled()) continue;
            RunGuarded(comp, [&] {
                switch (kind) {
                    case ContactEvent::Enter:
                        comp->OnZoneEnter(other);
                        break;
                    case ContactEvent::Stay:
                        comp->OnZoneStay(other);
                        break;
                    case ContactEvent::Exit:
                        comp->OnZoneExit(other);
                        break;
                }
            });
        }
    }

    static void Tell(ContactEvent kind, Collider& self, Collider& other) {
        GameObject& obj = self.gameObject();
        if (obj.destroying() || !obj.activeInHierarchy()) return;
        Send(kind, obj, other);
        // The body's object hears the contacts of its children's colliders too.
        ColliderProxy* cp = self.proxy_;
        if (cp && cp->body && &cp->body->rb->gameObject() == &obj) return;  // the body is its own
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &obj) {
            if (!rb->gameObject().destroying()) Send(kind, rb->gameObject(), other);
        }
    }

    void Drain() {
        if (delivering) return;
        delivering = true;
        while (queueHead < queue.size()) {
            Event e = queue[queueHead++];
            Collider* a = e.contact.a.Get();
            Collider* b = e.contact.b.Get();
            if (!a || !b) continue;
            if (e.kind == ContactEvent::Exit) {
                if (e.contact.toldA) Tell(e.kind, *a, *b);
                if (e.contact.toldB && (b = e.contact.b.Get()) && (a = e.contact.a.Get()))
                    Tell(e.kind, *b, *a);
                continue;
            }
            Contact* live = Active(e.contact.key);
            if (!live) continue;
            live->toldA = true;
            Tell(e.kind, *a, *b);
            live = Active(e.contact.key);  // a handler may have ended it
            if (!live || !(a = e.contact.a.Get()) || !(b = e.contact.b.Get())) continue;
            live->toldB = true;
            Tell(e.kind, *b, *a);
        }
        queue.clear();
        queueHead = 0;
        delivering = false;
    }

    // A collider leaves: its contacts end now.
    void EndContactsOf(const ColliderProxy& cp) {
        // In place, keeping the order of the rest: a bullet's end costs no allocation.
        bool any = false;
        size_t out = 0;
        for (size_t i = 0; i < contacts.size(); ++i) {
            const Contact& c = contacts[i];
            uint32_t lo = uint32_t(c.key >> 32), hi = uint32_t(c.key);
            if (lo == cp.id || hi == cp.id) {
                queue.push_back({ContactEvent::Exit, c});
                contactIndex.erase(c.key);
                any = true;
                continue;
            }
            if (out != i) {
                contacts[out] = c;
                contactIndex.find(c.key)->second = out;
            }
            ++out;
        }
        if (!any) return;
        contacts.resize(out);
        if (World* w = World::CurrentOrNull(); w && w->quitting()) {
            queue.resize(queueHead);  // nobody is listening any more
            return;
        }
        Drain();
    }
};

// ---------------------------------------------------------------- lifetime

namespace {
std::unordered_map<const World*, std::weak_ptr<PhysicsScene>>& Scenes() {
    static std::unordered_map<const World*, std::weak_ptr<PhysicsScene>> scenes;
    return scenes;
}
// The last scene found: components ask for their world's scene on every call.
struct LastFound {
    const World* world = nullptr;
    PhysicsScene* scene = nullptr;
};
LastFound& Last() {
    static LastFound last;
    return last;
}
}  // namespace

PhysicsScene* PhysicsScene::Find(World& world) {
    if (Last().world == &world) return Last().scene;
    auto it = Scenes().find(&world);
    if (it == Scenes().end()) return nullptr;
    auto sp = it->second.lock();
    if (sp) Last() = {&world, sp.get()};
    return sp.get();  // kept alive by the world's physics hook
}

PhysicsScene& PhysicsScene::Of(World& world) {
    if (PhysicsScene* s = Find(world)) return *s;
    std::erase_if(Scenes(), [](const auto& kv) { return kv.second.expired(); });
    auto scene = std::make_shared<PhysicsScene>();
    Scenes()[&world] = scene;
    // The hook owns the scene: it goes when the world does, after every object.
    World* w = &world;
    world.AddStageHook(Stage::Physics, 0, [scene, w] { scene->Step(w->time().fixedDeltaTime); });
    return *scene;
}

namespace {
// The transforms' watch hook: the scene of the current world follows the object.
void WatchedChanged(Transform& t) {
    World* w = World::CurrentOrNull();
    if (PhysicsScene* s = w ? PhysicsScene::Find(*w) : nullptr) s->Touched(t);
}
}  // namespace

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {
    Transform::SetWatchHook(&WatchedChanged);
}

void PhysicsScene::Touched(const Transform& t) {
    impl_->Touched(t);
}

void PhysicsScene::Touched(CharacterJoint& j) {
    if (j.proxy_) impl_->Queue(*j.proxy_);
}

PhysicsScene::~PhysicsScene() {
    if (Last().scene == this) Last() = {};
    for (auto& c : impl_->colliders) c->collider = nullptr;
}

// ---------------------------------------------------------------- step

void PhysicsScene::Step(float dt) {
    Impl& m = *impl_;
    m.Prepare(dt);
    m.ChooseIslandSolve();
    m.dynamics.stepSimulation(dt, 0, dt);
    m.WriteBack();
    m.UpdateContacts();
}

bool PhysicsScene::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    Impl& m = *impl_;
    hit = RaycastHit{};
    Vec3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    float length = std::isfinite(maxDistance) ? std::min(maxDistance, kRayCap) : kRayCap;
    float dt = World::CurrentOrNull() ? World::Current().time().fixedDeltaTime : 0.02f;
    m.Prepare(dt);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers == QueryTriggers::Collide;
    m.dynamics.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    ColliderProxy* cp = cb.hit;
    hit.collider = cp->collider;
    hit.gameObject = &cp->collider->gameObject();
    hit.rigidbody = cp->collider->attachedRigidbody();
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    return true;
}

Vec3 PhysicsScene::gravity() const {
    return impl_->gravity;
}

void PhysicsScene::SetGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        b->settingsApplied = false;
        impl_->Queue(*b);
    }
}

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    Impl& m = *impl_;
    if (ignore) {
        m.layerMasks[a] &= ~(1u << b);
        m.layerMasks[b] &= ~(1u << a);
    } else {
        m.layerMasks[a] |= 1u << b;
        m.layerMasks[b] |= 1u << a;
    }
    // Filters are read when objects enter the broadphase: re-enter everything.
    for (auto& c : m.colliders) {
        c->layer = -1;
        m.Queue(*c);
    }
    for (auto& bp : m.bodies) {
        bp->settingsApplied = false;
        m.Queue(*bp);
    }
}

bool PhysicsScene::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

size_t PhysicsScene::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsScene::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsScene::contactCount() const {
    return impl_->contacts.size();
}
size_t PhysicsScene::kinematicBroadphaseCount() const {
    return static_cast<size_t>(impl_->broadphase.apartCount());
}
size_t PhysicsScene::broadphaseCount() const {
    size_t n = 0;
    const btCollisionObjectArray& objects = impl_->dynamics.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) n += objects[i]->getBroadphaseHandle() != nullptr;
    return n;
}

// ---------------------------------------------------------------- membership

void PhysicsScene::Add(Collider& c) {
    if (c.proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = &c;
    cp->id = impl_->nextColliderId++;
    c.proxy_ = cp.get();
    impl_->WatchOf(c.gameObject()).colliders.push_back(cp.get());
    impl_->Queue(*cp);
    impl_->colliders.push_back(std::move(cp));
}

void PhysicsScene::Forget(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy* cp = c.proxy_;
    if (!cp) return;
    uint32_t id = cp->id;
    std::erase_if(m.contacts,
                  [id](const Contact& k) { return uint32_t(k.key >> 32) == id || uint32_t(k.key) == id; });
    m.Reindex();
    Remove(c);
}

void PhysicsScene::Remove(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy* cp = c.proxy_;
    if (!cp) return;
    m.DetachFromBody(*cp);
    m.RemoveObject(*cp);
    if (cp->queued) std::erase(m.pendingColliders, cp);
    m.Unwatch(c.gameObject(), cp);
    c.proxy_ = nullptr;
    auto it = std::find_if(m.colliders.begin(), m.colliders.end(), [&](auto& p) { return p.get() == cp; });
    std::unique_ptr<ColliderProxy> owned = std::move(*it);
    m.colliders.erase(it);
    m.EndContactsOf(*owned);
}

void PhysicsScene::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.proxy_) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bp->placeholder);
    bp->body = std::make_unique<btRigidBody>(info);
    bp->body->setUserPointer(bp.get());
    bp->body->setUserIndex(kBodyTag);
    bp->body->setWorldTransform(ObjectPose(rb.transform()));
    bp->body->setInterpolationWorldTransform(bp->body->getWorldTransform());
    bp->body->setLinearVelocity(ToBt(rb.velocity_));
    bp->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    bp->body->applyCentralForce(ToBt(rb.pendingForce_));
    bp->body->applyTorque(ToBt(rb.pendingTorque_));
    rb.pendingForce_ = rb.pendingTorque_ = Vec3{};
    rb.proxy_ = bp.get();
    bp->seq = m.nextBodySeq++;
    const GameObject* owner = &rb.gameObject();
    m.bodyOfObject.emplace(owner, bp.get());
    m.WatchOf(rb.gameObject()).bodies.push_back(bp.get());
    m.Queue(*bp);
    m.QueueJoints();
    // Colliders on its object and below pick their new body at the next sync.
    auto rehome = [&m](auto& self, const GameObject& o) -> void {
        for (Component* comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp); c && c->proxy_) {
                c->proxy_->layer = -1;
                m.Queue(*c->proxy_);
            }
        for (const GameObject* child : o.children()) self(self, *child);
    };
    rehome(rehome, *owner);
    m.bodies.push_back(std::move(bp));
}

void PhysicsScene::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyProxy* bp = rb.proxy_;
    if (!bp) return;
    for (auto& j : m.joints)
        if (j->a == bp || j->b == bp) m.DropConstraint(*j);
    rb.velocity_ = FromBt(bp->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(bp->body->getAngularVelocity());
    // Detaching takes each from the list.
    while (!bp->children.empty()) {
        ColliderProxy* cp = bp->children.back();
        if (cp->body == bp) {
            m.DetachFromBody(*cp);
        } else {
            bp->children.pop_back();
        }
        cp->layer = -1;  // re-homed at the next sync
        m.Queue(*cp);
    }
    if (bp->inWorld) m.dynamics.removeRigidBody(bp->body.get());
    if (bp->queued) std::erase(m.pendingBodies, bp);
    std::erase(m.movedBodies, bp);
    m.QueueJoints();
    m.Unwatch(rb.gameObject(), bp);
    rb.proxy_ = nullptr;
    std::erase_if(m.bodies, [&](auto& p) { return p.get() == bp; });
    const GameObject* owner = &rb.gameObject();
    if (auto it = m.bodyOfObject.find(owner); it != m.bodyOfObject.end() && it->second == bp) {
        m.bodyOfObject.erase(it);
        for (auto& other : m.bodies)  // another body on the same object takes over
            if (&other->rb->gameObject() == owner) {
                m.bodyOfObject.emplace(owner, other.get());
                break;
            }
    }
}

void PhysicsScene::Add(CharacterJoint& j) {
    if (j.proxy_) return;
    auto jp = std::make_unique<JointProxy>();
    jp->joint = &j;
    jp->seq = impl_->nextJointSeq++;
    j.proxy_ = jp.get();
    impl_->Queue(*jp);
    impl_->joints.push_back(std::move(jp));
}

void PhysicsScene::Remove(CharacterJoint& j) {
    Impl& m = *impl_;
    JointProxy* jp = j.proxy_;
    if (!jp) return;
    m.DropConstraint(*jp);
    if (jp->queued) std::erase(m.pendingJoints, jp);
    j.proxy_ = nullptr;
    std::erase_if(m.joints, [&](auto& p) { return p.get() == jp; });
}

// ---------------------------------------------------------------- bodies

Vec3 PhysicsScene::Velocity(const Rigidbody& rb) const {
    return rb.proxy_ ? FromBt(rb.proxy_->body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsScene::SetVelocity(Rigidbody& rb, Vec3 v) {
    if (!rb.proxy_) {
        rb.velocity_ = v;
        return;
    }
    rb.proxy_->body->setLinearVelocity(ToBt(v));
    rb.proxy_->body->activate(true);
}

Vec3 PhysicsScene::AngularVelocity(const Rigidbody& rb) const {
    return rb.proxy_ ? FromBt(rb.proxy_->body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsScene::SetAngularVelocity(Rigidbody& rb, Vec3 w) {
    if (!rb.proxy_) {
        rb.angularVelocity_ = w;
        return;
    }
    rb.proxy_->body->setAngularVelocity(ToBt(w));
    rb.proxy_->body->activate(true);
}

void PhysicsScene::AddForce(Rigidbody& rb, Vec3 f, bool torque, bool immediate) {
    if (rb.isKinematic) return;
    if (!rb.proxy_) {
        if (immediate) {
            if (torque) {
                rb.angularVelocity_ += f;  // without a shape there is no inertia yet
            } else {
                rb.velocity_ += f / std::max(rb.mass.get(), 1e-4f);
            }
        } else {
            (torque ? rb.pendingTorque_ : rb.pendingForce_) += f;
        }
        return;
    }
    btRigidBody* body = rb.proxy_->body.get();
    if (immediate) {
        if (torque) {
            body->applyTorqueImpulse(ToBt(f));
        } else {
            // Mass of the component, so an impulse before the first step counts the same.
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(f / std::max(rb.mass.get(), 1e-4f)));
        }
    } else if (torque) {
        body->applyTorque(ToBt(f));
    } else {
        body->applyCentralForce(ToBt(f));
    }
    body->activate(true);
}

bool PhysicsScene::Sleeping(const Rigidbody& rb) const {
    return rb.proxy_ && rb.proxy_->inWorld && !rb.proxy_->body->isActive();
}

void PhysicsScene::Wake(Rigidbody& rb) {
    if (rb.proxy_) rb.proxy_->body->activate(true);
}

bool PhysicsScene::JointConnected(const CharacterJoint& j) const {
    return j.proxy_ && j.proxy_->constraint;
}

}  // namespace host
