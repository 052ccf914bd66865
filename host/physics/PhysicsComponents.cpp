/*
 * Hands five physics component types to ComponentRegistry in one function, one template call for
 * each.
 */
#include "host/physics/PhysicsComponents.h"

#include "host/core/ComponentType.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace host {

// Types are template arguments, so adding one takes its header above and its own call here.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<CharacterJoint>();
}

}  // namespace host
