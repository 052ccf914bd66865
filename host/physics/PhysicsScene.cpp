#include "host/physics/PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"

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

// Drag as a per-step divisor (v /= 1 + drag * dt) expressed as Bullet's damping ((1 - d)^dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    double d = 1.0 - std::pow(1.0 + double(drag) * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

struct ShapeKey {
    Collider::ShapeDesc desc;
    Vec3 scale{};
    bool operator==(const ShapeKey& o) const {
        return desc.shape == o.desc.shape && desc.center == o.desc.center && desc.size == o.desc.size &&
               desc.radius == o.desc.radius && desc.height == o.desc.height &&
               desc.direction == o.desc.direction && scale == o.scale;
    }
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

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kTeleportEpsilon * kTeleportEpsilon) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

}  // namespace

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    uint32_t id = 0;  // registration order, for a stable contact order
    ShapeKey key;
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject query;                    // in the query world, always
    std::unique_ptr<btCollisionObject> statik;  // solid and without a body: in the dynamics world
    BodyProxy* body = nullptr;                  // the body this collider moves with
    bool inCompound = false;
    bool trigger = false;
    bool queryAdded = false;
    bool aabbFresh = false;  // the query broadphase has this pose
    int layer = 0;
    int staticLayer = -1;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    btCompoundShape compound{true, 4};
    btSphereShape placeholder{0.01f};
    bool dirty = true;  // the compound needs rebuilding
    bool inWorld = false;
    bool hasShape = false;
    bool direct = false;  // one collider at the body's origin: its shape without a compound
    int layer = 0;
    // Settings last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = false, isKinematic = false, freezeRotation = false, settingsApplied = false;
    btTransform written;  // the pose written back to the object after the last step
    bool hasWritten = false;
    bool moved = false;  // a kinematic body moved this step
    std::vector<ColliderProxy*> children;
};

struct JointProxy {
    CharacterJoint* joint = nullptr;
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
};

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* cp = static_cast<ColliderProxy*>(obj->getUserPointer());
        if (!cp || !cp->built) return false;
        if ((mask & LayerBit(cp->layer)) == 0) return false;
        if (cp->trigger && !triggers) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

struct PhysicsScene::Impl {
    // Dynamics: rigid bodies and solid colliders.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btBroadphaseInterface> bpi{getenv("PP_SAP") ? static_cast<btBroadphaseInterface*>(new btAxisSweep3(btVector3(-500,-100,-500), btVector3(500,100,500))) : new btDbvtBroadphase};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, bpi.get(), &solver, &config};
    // Queries: every enabled collider at its exact pose, for rays and trigger overlap.
    btCollisionDispatcher queryDispatcher{&config};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    uint32_t nextColliderId = 1;
    Vec3 gravity{0, -9.81f, 0};
    uint32_t layerMasks[32];

    // Contacts in the order they began.
    std::vector<Contact> contacts;
    std::unordered_map<uint64_t, size_t> contactIndex;
    struct Event {
        ContactEvent kind;
        Contact contact;
    };
    std::deque<Event> queue;
    bool delivering = false;
    std::vector<std::pair<uint64_t, std::pair<ColliderProxy*, ColliderProxy*>>> overlapScratch;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
        dynamics.setGravity(ToBt(gravity));
        // Pose changes of query objects come from us; keep Bullet from recomputing every AABB
        // of the dynamics world's sleeping statics.
        dynamics.setForceUpdateAllAabbs(false);
        if (const char* e = getenv("PP_ITER")) dynamics.getSolverInfo().m_numIterations = atoi(e);
        if (const char* e = getenv("PP_SPLIT")) dynamics.getSolverInfo().m_splitImpulse = atoi(e);
        if (getenv("PP_SPHEREBOX")) {
            dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sbCF);
            sbSwapped.m_swapped = true;
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &sbSwapped);
        }
    }
    btSphereBoxCollisionAlgorithm::CreateFunc sbCF, sbSwapped;

    ~Impl() {
        for (auto& j : joints)
            if (j->constraint) dynamics.removeConstraint(j->constraint.get());
        for (auto& b : bodies)
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        for (auto& c : colliders) {
            if (c->queryAdded) query.removeCollisionObject(&c->query);
            if (c->statik && c->staticLayer >= 0) dynamics.removeCollisionObject(c->statik.get());
        }
    }

    bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] & (1u << (b & 31))) != 0; }

    BodyProxy* BodyOf(const Rigidbody* rb) const { return rb ? rb->proxy_ : nullptr; }

    // The registered body a collider moves with: its own object's, else the nearest parent's.
    BodyProxy* FindAttached(const Collider& c) const {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
            for (Component* comp : o->components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp);
                if (rb && rb->proxy_) return rb->proxy_;
            }
        }
        return nullptr;
    }

    void RemoveStatic(ColliderProxy& cp) {
        if (cp.statik && cp.staticLayer >= 0) dynamics.removeCollisionObject(cp.statik.get());
        cp.staticLayer = -1;
        cp.statik.reset();
    }

    void DetachFromBody(ColliderProxy& cp) {
        if (cp.body) {
            auto& ch = cp.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &cp), ch.end());
            if (cp.inCompound) {
                if (cp.body->direct) {
                    cp.body->body->setCollisionShape(&cp.body->placeholder);
                } else {
                    cp.body->compound.removeChildShape(cp.shape.get());
                }
                cp.body->dirty = true;
            }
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
        bp.direct = false;
        int solids = 0;
        ColliderProxy* only = nullptr;
        for (ColliderProxy* cp : bp.children) {
            cp->inCompound = false;
            if (cp->trigger || !cp->shape) continue;
            ++solids;
            only = cp;
        }
        if (solids == 1 && &only->collider->gameObject() == &rb.gameObject() &&
            only->collider->center == Vec3{}) {
            only->inCompound = true;
            bp.direct = true;
            bp.hasShape = true;
            bp.body->setCollisionShape(only->shape.get());
        } else {
            for (ColliderProxy* cp : bp.children) {
                if (cp->trigger || !cp->shape) continue;
                Vec3 scale = Abs(cp->collider->transform().lossyScale());
                bp.compound.addChildShape(inv * ColliderPose(*cp->collider, scale), cp->shape.get());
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
        float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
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
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (getenv("PP_NOGYRO") && rb.freezeRotation) body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        if (rb.freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
        int group = bp.hasShape ? LayerBit(layer) : 0;
        int mask = bp.hasShape ? static_cast<int>(layerMasks[layer & 31]) : 0;
        dynamics.addRigidBody(body, group, mask);
        body->setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        body->activate(true);
        bp.inWorld = true;
        bp.mass = rb.mass;
        bp.drag = rb.drag;
        bp.angularDrag = rb.angularDrag;
        bp.useGravity = rb.useGravity;
        bp.isKinematic = rb.isKinematic;
        bp.freezeRotation = rb.freezeRotation;
        bp.layer = layer;
        bp.settingsApplied = true;
    }

    // Brings every collider, body and joint in line with the scene objects.
    void Prepare(float dt) {
        for (auto& owned : colliders) {
            ColliderProxy& cp = *owned;
            Collider& c = *cp.collider;
            Vec3 scale = Abs(c.transform().lossyScale());
            ShapeKey key{c.shapeDesc(), scale};
            BodyProxy* attached = FindAttached(c);
            int layer = c.gameObject().layer();
            bool shapeChanged = !cp.built || !(key == cp.key);
            bool roleChanged =
                shapeChanged || attached != cp.body || c.isTrigger != cp.trigger || layer != cp.layer;
            if (!roleChanged) continue;
            DetachFromBody(cp);
            RemoveStatic(cp);
            if ((shapeChanged || c.isTrigger != cp.trigger) && cp.queryAdded) {
                query.removeCollisionObject(&cp.query);
                cp.queryAdded = false;
            }
            if (shapeChanged) {
                cp.shape = MakeShape(key.desc, scale);
                cp.key = key;
                cp.query.setCollisionShape(cp.shape.get());
            }
            cp.trigger = c.isTrigger;
            cp.layer = layer;
            cp.built = true;
            if (!cp.queryAdded) {
                cp.query.setWorldTransform(ColliderPose(c, scale));
                cp.aabbFresh = false;
                query.addCollisionObject(&cp.query, -1, -1);  // rays and overlap tests filter themselves
                cp.queryAdded = true;
            }
            cp.body = attached;
            if (attached) {
                attached->children.push_back(&cp);
                attached->dirty = true;
            } else if (!cp.trigger) {
                cp.statik = std::make_unique<btCollisionObject>();
                cp.statik->setCollisionShape(cp.shape.get());
                cp.statik->setWorldTransform(ColliderPose(c, scale));
                cp.statik->setUserPointer(&cp);
                // As Bullet does for static bodies: asleep, so resting bodies skip the pair.
                cp.statik->setActivationState(ISLAND_SLEEPING);
                dynamics.addCollisionObject(cp.statik.get(), LayerBit(layer),
                                            static_cast<int>(layerMasks[layer & 31]));
                cp.staticLayer = layer;
            }
        }
        for (auto& owned : bodies) {
            BodyProxy& bp = *owned;
            if (bp.dirty) RebuildBody(bp);
            ApplySettings(bp, dt);
            btRigidBody* body = bp.body.get();
            btTransform pose = ObjectPose(bp.rb->transform());
            bp.moved = false;
            if (bp.rb->isKinematic) {
                bp.moved = !bp.hasWritten || !SamePose(pose, bp.written);
                body->setWorldTransform(pose);
                if (body->getMotionState() == nullptr && !bp.hasWritten)
                    body->setInterpolationWorldTransform(pose);
                bp.hasWritten = true;
                bp.written = pose;
            } else if (!bp.hasWritten || !SamePose(pose, bp.written)) {
                // Moved by someone else (or new): start from there, keeping the velocity.
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);
                body->activate(true);
                dynamics.updateSingleAabb(body);
                bp.written = pose;
                bp.hasWritten = true;
            }
        }
        // Solid colliders without a body follow their objects (moved by tweens or agents).
        for (auto& owned : colliders) {
            ColliderProxy& cp = *owned;
            if (!cp.statik) continue;
            btTransform pose = ColliderPose(*cp.collider, cp.key.scale);
            if (!SamePose(pose, cp.statik->getWorldTransform())) {
                cp.statik->setWorldTransform(pose);
                dynamics.updateSingleAabb(cp.statik.get());
            }
        }
        for (auto& owned : joints) {
            JointProxy& jp = *owned;
            SyncJoint(jp);
            // Kinematic bodies do not wake what hangs on them.
            if (jp.constraint && ((jp.a && jp.a->moved) || (jp.b && jp.b->moved))) {
                jp.a->body->activate(true);
                if (jp.b) jp.b->body->activate(true);
            }
        }
    }

    void DropConstraint(JointProxy& jp) {
        if (jp.constraint) dynamics.removeConstraint(jp.constraint.get());
        jp.constraint.reset();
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
        Vec3 axis = j.axis.normalized();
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
        float swing = std::clamp(j.swingLimit, 0.0f, 180.0f) * kDeg2Rad;
        float twist = std::clamp(j.twistLimit, 0.0f, 180.0f) * kDeg2Rad;
        jp.constraint->setLimit(swing, swing, twist);
        dynamics.addConstraint(jp.constraint.get(), true);
        a->body->activate(true);
        if (b) b->body->activate(true);
        jp.a = a;
        jp.b = b;
        jp.anchor = j.anchor;
        jp.axis = j.axis;
        jp.swing = j.swingLimit;
        jp.twist = j.twistLimit;
    }

    void WriteBack() {
        for (auto& owned : bodies) {
            BodyProxy& bp = *owned;
            if (bp.rb->isKinematic || !bp.inWorld) continue;
            const btTransform& pose = bp.body->getWorldTransform();
            if (bp.hasWritten && SamePose(pose, bp.written)) continue;
            Transform& t = bp.rb->transform();
            t.SetPosition(FromBt(pose.getOrigin()));
            if (!bp.rb->freezeRotation) t.SetRotation(FromBt(pose.getRotation()));
            // Read back what the transform holds, so rounding in it never looks like a teleport.
            bp.written = ObjectPose(t);
            bp.hasWritten = true;
        }
    }

    void SyncQuery() {
        for (auto& owned : colliders) {
            ColliderProxy& cp = *owned;
            if (!cp.queryAdded) continue;
            btTransform pose = ColliderPose(*cp.collider, cp.key.scale);
            if (cp.aabbFresh && SamePose(pose, cp.query.getWorldTransform())) continue;
            cp.query.setWorldTransform(pose);
            query.updateSingleAabb(&cp.query);
            cp.aabbFresh = true;
        }
        // Nothing else tidies the query tree (its pairs are never asked for).
        queryBroadphase.m_sets[0].optimizeIncremental(1);
    }

    struct Candidates : btBroadphaseAabbCallback {
        std::vector<ColliderProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* cp = static_cast<ColliderProxy*>(obj->getUserPointer())) out->push_back(cp);
            return true;
        }
    };

    static bool Touching(const ColliderProxy& a, const ColliderProxy& b) {
        auto* sa = static_cast<const btConvexShape*>(a.shape.get());
        auto* sb = static_cast<const btConvexShape*>(b.shape.get());
        btGjkEpaSolver2::sResults r;
        btVector3 guess = b.query.getWorldTransform().getOrigin() - a.query.getWorldTransform().getOrigin();
        if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
        if (!btGjkEpaSolver2::Distance(sa, a.query.getWorldTransform(), sb, b.query.getWorldTransform(),
                                       guess, r))
            return r.status == btGjkEpaSolver2::sResults::Penetrating;
        // GJK ran on the cores; the margins (a sphere's or capsule's radius) come on top.
        return r.distance - sa->getMarginNonVirtual() - sb->getMarginNonVirtual() <= kTouchDistance;
    }

    // Which candidate pairs overlap exactly now, keyed and sorted by their ids. Each trigger
    // asks the query tree for what meets its box, then the volumes are tested exactly.
    void FindOverlaps() {
        overlapScratch.clear();
        std::vector<ColliderProxy*> found;
        Candidates cb;
        cb.out = &found;
        for (auto& owned : colliders) {
            ColliderProxy* a = owned.get();
            if (!a->trigger || !a->queryAdded || a->collider->destroying()) continue;
            found.clear();
            const btBroadphaseProxy* h = a->query.getBroadphaseHandle();
            queryBroadphase.aabbTest(h->m_aabbMin, h->m_aabbMax, cb);
            for (ColliderProxy* b : found) {
                if (b == a || (b->trigger && b->id < a->id)) continue;  // trigger pairs once
                if (!(a->body || b->body)) continue;
                if (a->body && a->body == b->body) continue;
                if (&a->collider->gameObject() == &b->collider->gameObject()) continue;
                if (b->collider->destroying() || !LayersCollide(a->layer, b->layer)) continue;
                if (!Touching(*a, *b)) continue;
                ColliderProxy* lo = a->id < b->id ? a : b;
                ColliderProxy* hi = a->id < b->id ? b : a;
                overlapScratch.push_back({PairKey(lo->id, hi->id), {lo, hi}});
            }
        }
        std::sort(overlapScratch.begin(), overlapScratch.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
    }

    void UpdateContacts() {
        FindOverlaps();
        std::vector<Event> enters, stays, exits;
        std::unordered_set<uint64_t> now;
        now.reserve(overlapScratch.size() * 2);
        for (auto& [key, pair] : overlapScratch) {
            now.insert(key);
            if (contactIndex.count(key)) continue;
            // The trigger side is side A; between two triggers the older one.
            ColliderProxy* a = pair.first;
            ColliderProxy* b = pair.second;
            if (!a->trigger && b->trigger) std::swap(a, b);
            Contact c{key, Ref<Collider>(a->collider), Ref<Collider>(b->collider), false, false};
            contactIndex[key] = contacts.size();
            contacts.push_back(c);
            enters.push_back({ContactEvent::Enter, c});
        }
        std::vector<Contact> kept;
        kept.reserve(contacts.size());
        for (Contact& c : contacts) {
            if (now.count(c.key)) {
                kept.push_back(c);
                if (!std::any_of(enters.begin(), enters.end(),
                                 [&](const Event& e) { return e.contact.key == c.key; }))
                    stays.push_back({ContactEvent::Stay, c});
            } else {
                exits.push_back({ContactEvent::Exit, c});
            }
        }
        contacts.swap(kept);
        Reindex();
        for (auto& e : enters) queue.push_back(std::move(e));
        for (auto& e : stays) queue.push_back(std::move(e));
        for (auto& e : exits) queue.push_back(std::move(e));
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

    static void Tell(ContactEvent kind, Collider& self, Collider& other) {
        GameObject& obj = self.gameObject();
        if (obj.destroying() || !obj.activeInHierarchy()) return;
        auto send = [&](GameObject& target) {
            std::vector<Component*> comps = target.components();  // handlers may add components
            for (Component* comp : comps) {
                if (!comp->isActiveAndEnabled()) continue;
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
            }
        };
        send(obj);
        // The body's object hears the contacts of its children's colliders too.
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &obj) {
            if (!rb->gameObject().destroying()) send(rb->gameObject());
        }
    }

    void Drain() {
        if (delivering) return;
        delivering = true;
        while (!queue.empty()) {
            Event e = std::move(queue.front());
            queue.pop_front();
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
        delivering = false;
    }

    // A collider leaves: its contacts end now.
    void EndContactsOf(const ColliderProxy& cp) {
        bool any = false;
        std::vector<Contact> kept;
        for (Contact& c : contacts) {
            uint32_t lo = uint32_t(c.key >> 32), hi = uint32_t(c.key);
            if (lo == cp.id || hi == cp.id) {
                queue.push_back({ContactEvent::Exit, c});
                any = true;
            } else {
                kept.push_back(c);
            }
        }
        if (!any) return;
        contacts.swap(kept);
        Reindex();
        if (World* w = World::CurrentOrNull(); w && w->quitting()) {
            queue.clear();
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
}  // namespace

PhysicsScene* PhysicsScene::Find(World& world) {
    auto it = Scenes().find(&world);
    if (it == Scenes().end()) return nullptr;
    auto sp = it->second.lock();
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

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {}

PhysicsScene::~PhysicsScene() {
    for (auto& c : impl_->colliders) c->collider = nullptr;
}

// ---------------------------------------------------------------- step

void PhysicsScene::Step(float dt) {
    Impl& m = *impl_;
    m.Prepare(dt);
    m.dynamics.stepSimulation(dt, 0, dt);
    m.WriteBack();
    m.SyncQuery();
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
    m.SyncQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers == QueryTriggers::Collide;
    m.query.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* cp = static_cast<ColliderProxy*>(cb.m_collisionObject->getUserPointer());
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
    for (auto& b : impl_->bodies) b->settingsApplied = false;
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
    for (auto& c : m.colliders) c->layer = -1;
    for (auto& bp : m.bodies) bp->settingsApplied = false;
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

// ---------------------------------------------------------------- membership

void PhysicsScene::Add(Collider& c) {
    if (c.proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = &c;
    cp->id = impl_->nextColliderId++;
    cp->query.setUserPointer(cp.get());
    c.proxy_ = cp.get();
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
    m.RemoveStatic(*cp);
    if (cp->queryAdded) m.query.removeCollisionObject(&cp->query);
    cp->queryAdded = false;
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
    bp->body->setWorldTransform(ObjectPose(rb.transform()));
    bp->body->setInterpolationWorldTransform(bp->body->getWorldTransform());
    bp->body->setLinearVelocity(ToBt(rb.velocity_));
    bp->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    bp->body->applyCentralForce(ToBt(rb.pendingForce_));
    bp->body->applyTorque(ToBt(rb.pendingTorque_));
    rb.pendingForce_ = rb.pendingTorque_ = Vec3{};
    rb.proxy_ = bp.get();
    // Colliders pick their new body at the next sync.
    for (auto& c : m.colliders) c->layer = -1;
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
    for (ColliderProxy* cp : std::vector<ColliderProxy*>(bp->children)) {
        m.DetachFromBody(*cp);
        cp->layer = -1;  // re-homed at the next sync
    }
    if (bp->inWorld) m.dynamics.removeRigidBody(bp->body.get());
    rb.proxy_ = nullptr;
    std::erase_if(m.bodies, [&](auto& p) { return p.get() == bp; });
}

void PhysicsScene::Add(CharacterJoint& j) {
    if (j.proxy_) return;
    auto jp = std::make_unique<JointProxy>();
    jp->joint = &j;
    j.proxy_ = jp.get();
    impl_->joints.push_back(std::move(jp));
}

void PhysicsScene::Remove(CharacterJoint& j) {
    Impl& m = *impl_;
    JointProxy* jp = j.proxy_;
    if (!jp) return;
    m.DropConstraint(*jp);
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
                rb.velocity_ += f / std::max(rb.mass, 1e-4f);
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
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(f / std::max(rb.mass, 1e-4f)));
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
