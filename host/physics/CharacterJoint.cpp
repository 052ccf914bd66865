/*
 * Ties a joint's lifetime to the physics scene: enabling registers it, disabling or destruction
 * removes it, and setting changes in between only queue it for the next sync.
 */
#include "host/physics/CharacterJoint.h"

#include "host/core/World.h"
#include "host/physics/PhysicsScene.h"

namespace host {

CharacterJoint::~CharacterJoint() {
    if (proxy_)
        if (World* w = World::CurrentOrNull())
            if (PhysicsScene* s = PhysicsScene::Find(*w)) s->Remove(*this);
}

void CharacterJoint::OnEnabled() {
    PhysicsScene::Of(World::Current()).Add(*this);
}

void CharacterJoint::OnDisabled() {
    if (PhysicsScene* s = PhysicsScene::Find(World::Current())) s->Remove(*this);
}

void CharacterJoint::SettingChanged() {
    if (!proxy_) return;
    if (World* w = World::CurrentOrNull())
        if (PhysicsScene* s = PhysicsScene::Find(*w)) s->Touched(*this);
}

// False right after enabling, since the constraint is built at the next sync at the earliest.
bool CharacterJoint::connected() const {
    World* w = World::CurrentOrNull();
    PhysicsScene* s = w ? PhysicsScene::Find(*w) : nullptr;
    return s && s->JointConnected(*this);
}

}  // namespace host
