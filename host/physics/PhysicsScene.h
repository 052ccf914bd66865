// The physics of one host::World: one Bullet world for rigid bodies, solid colliders and triggers
// (ray casts and trigger overlap use it too), and the contact bookkeeping behind OnZoneEnter/
// Stay/Exit. Made on first use; it steps in Stage::Physics with the world's fixed step and lives as
// long as its world. Components reach it themselves; game code uses Physics and the components.
#pragma once

#include <cstddef>
#include <memory>

#include "host/core/Math.h"
#include "host/physics/Physics.h"

namespace host {

class World;
class Transform;
class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsScene {
public:
    // The scene of `world`, made (and hooked into its physics stage) on first use.
    static PhysicsScene& Of(World& world);
    static PhysicsScene* Find(World& world);

    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // One physics step of dt seconds: read moved objects, simulate, write bodies back, contacts.
    void Step(float dt);

    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggers triggers);
    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Counts, for tests and benchmarks.
    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t contactCount() const;
    // Objects in the broadphase (a body without a solid shape is not one), and of those the
    // kinematic bodies, which are kept apart (they meet neither each other nor static solids).
    size_t broadphaseCount() const;
    size_t kinematicBroadphaseCount() const;

    // --- used by the components ---
    // The object of a watched transform moved, or a setting of a collider or body on it changed:
    // the next sync (the step or a ray cast) looks at them again. The transforms' watch hook.
    void Touched(const Transform& t);
    // A setting of the joint changed: the next sync looks at it again.
    void Touched(CharacterJoint& j);
    void Add(Collider& c);
    void Remove(Collider& c);
    // Drops a collider without telling anyone (its world is going away).
    void Forget(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(CharacterJoint& j);
    void Remove(CharacterJoint& j);
    Vec3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, Vec3 v);
    Vec3 AngularVelocity(const Rigidbody& rb) const;
    void SetAngularVelocity(Rigidbody& rb, Vec3 w);
    void AddForce(Rigidbody& rb, Vec3 f, bool torque, bool immediate);
    bool Sleeping(const Rigidbody& rb) const;
    void Wake(Rigidbody& rb);
    bool JointConnected(const CharacterJoint& j) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
