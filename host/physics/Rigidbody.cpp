/*
 * Forwards a body's velocity, force and wake calls to the physics scene of the current world while
 * the body has a proxy there. Without one, velocities are read from and written to the component's
 * own fields, and sleep and wake calls do nothing. Enabling the component adds it to the scene;
 * disabling or destroying it takes it out.
 */
#include "host/physics/Rigidbody.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/PhysicsScene.h"

namespace host {

namespace {
PhysicsScene* SceneOf(const BodyProxy* proxy) {
    // Find does not make a scene, so a getter or a destructor that runs with no world just gets
    // null.
    if (!proxy) return nullptr;
    World* w = World::CurrentOrNull();
    return w ? PhysicsScene::Find(*w) : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (PhysicsScene* s = SceneOf(proxy_)) s->Remove(*this);
}

void Rigidbody::OnEnabled() {
    PhysicsScene::Of(World::Current()).Add(*this);
}

void Rigidbody::OnDisabled() {
    if (PhysicsScene* s = SceneOf(proxy_)) s->Remove(*this);
}

void Rigidbody::SettingChanged() {
    // Without a proxy there is no body in the scene to look at again.
    if (proxy_) transform().NotifyWatcher();
}

Vec3 Rigidbody::velocity() const {
    PhysicsScene* s = SceneOf(proxy_);
    return s ? s->Velocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (PhysicsScene* s = SceneOf(proxy_)) {
        s->SetVelocity(*this, v);
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsScene* s = SceneOf(proxy_);
    return s ? s->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (PhysicsScene* s = SceneOf(proxy_)) {
        s->SetAngularVelocity(*this, w);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    bool immediate = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    // The scene takes only forces or impulses, so mass is multiplied in here: Acceleration 3 on
    // mass 2 is passed as force 6.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force *= mass;
    PhysicsScene& s = PhysicsScene::Of(World::Current());
    s.AddForce(*this, force, false, immediate);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    bool immediate = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) torque *= mass;
    PhysicsScene& s = PhysicsScene::Of(World::Current());
    s.AddForce(*this, torque, true, immediate);
}

bool Rigidbody::IsSleeping() const {
    PhysicsScene* s = SceneOf(proxy_);
    return s && s->Sleeping(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsScene* s = SceneOf(proxy_)) s->Wake(*this);
}

void Rigidbody::MovePosition(Vec3 p) {
    // The transform moves first, then a sleeping body is woken.
    transform().SetPosition(p);
    WakeUp();
}

}  // namespace host
