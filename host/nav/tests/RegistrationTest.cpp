/*
 * Registers the nav components, then checks that the registry finds five of them by name.
 */
#include <gtest/gtest.h>

#include "host/core/ComponentType.h"
#include "host/nav/NavComponents.h"

namespace host {
namespace {

TEST(NavRegistration, ClassesAreFoundByName) {
    RegisterNavComponents();
    // EXPECT lets the loop go on, so one run reports every missing name.
    for (const char* name : {"PathGraph", "NavMeshAgent", "AIPath", "AIDestinationSetter", "NavObstacle"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace host
