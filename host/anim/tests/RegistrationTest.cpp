/*
 * Registers the animation components, then checks that the registry finds the animator by name.
 */
#include <gtest/gtest.h>

#include "host/anim/AnimComponents.h"
#include "host/core/ComponentType.h"

namespace host {
namespace {

TEST(AnimRegistration, AnimatorIsFoundByName) {
    RegisterAnimComponents();
    EXPECT_NE(ComponentRegistry::Find("Animator"), nullptr);
}

}  // namespace
}  // namespace host
