/*
 * Checks that the component registry knows classes by their name without the namespace and refuses
 * a second class under a name already taken, while registering the same class again does nothing.
 * The refusal must name both classes and leave the first entry as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/core/Component.h"
#include "host/core/ComponentType.h"

namespace first {
class Twin : public host::Component {};
}  // namespace first
namespace second {
class Twin : public host::Component {};
}  // namespace second

namespace {

TEST(ComponentRegistry, TwoClassesUnderOneNameAreRefused) {
    host::ComponentRegistry::Register<first::Twin>();
    host::ComponentRegistry::Register<first::Twin>();  // the same class again is fine
    try {
        host::ComponentRegistry::Register<second::Twin>();
        // Reached only if no exception came.
        FAIL() << "registered a second class as Twin";
    } catch (const host::DuplicateComponentName& e) {
        EXPECT_EQ(std::string(e.what()),
                  "two component classes are registered as 'Twin': first::Twin and second::Twin");
    }
    // The first keeps the name.
    const host::ComponentType* found = host::ComponentRegistry::Find("Twin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, std::type_index(typeid(first::Twin)));
    // The refused class must not stay behind in the lookup by type either.
    EXPECT_EQ(host::ComponentRegistry::Find(typeid(second::Twin)), nullptr);
}

}  // namespace
