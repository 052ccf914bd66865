/*
 * Checks that one registration call makes the five physics component classes available in the
 * component registry under their string names.
 */
#include <gtest/gtest.h>

#include "host/core/ComponentType.h"
#include "host/physics/PhysicsComponents.h"

namespace host {
namespace {

TEST(PhysicsRegistration, ClassesAreFoundByName) {
    RegisterPhysicsComponents();
    for (const char* name :
         {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterJoint"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace host
