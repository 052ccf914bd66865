#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

namespace host {
namespace {

// A setting reads as its value, components included, after every kind of write: in code, from
// another setting, and through the field table (copying a template's component).
TEST(Setting, ReadsItsValueAndItsComponentsAfterEveryWrite) {
    World world;
    GameObject& a = world.CreateObject("A");
    auto* box = a.AddComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vec3::one());
    box->size = {1, 2, 3};
    EXPECT_EQ(box->size.x, 1);
    EXPECT_EQ(box->size.y, 2);
    EXPECT_EQ(box->size.z, 3);
    EXPECT_EQ(box->size * 2, (Vec3{2, 4, 6}));

    GameObject& b = world.CreateObject("B");
    auto* other = b.AddComponent<BoxCollider>();
    other->size = box->size;
    other->center = {0, 5, 0};
    EXPECT_EQ(other->size.z, 3);

    GameObject& copy = world.Instantiate(b, nullptr);
    const auto* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->size.y, 2);
    EXPECT_EQ(copied->center.y, 5);
    box->size = {7, 8, 9};
    EXPECT_EQ(copied->size.y, 2);  // each its own value
    EXPECT_EQ(box->size.y, 8);
}

}  // namespace
}  // namespace host
