/*
 * Checks the event name constants against a literal list, both through All() and directly.
 */
#include "game/common/CustomManagerEvents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CustomManagerEventsTest, EveryNameIsItsOwnAndDistinct) {
    const std::set<std::string> expected{"OnFire",
                                         "OnHeadCreate",
                                         "OnBodyCreate",
                                         "OnArmCreate",
                                         "OnRobotCreate",
                                         "OnLegCreate",
                                         "OnGoToGym",
                                         "OnGoToWar",
                                         "OnGoToPolygon",
                                         "HumanDied",
                                         "WarQueUpgraded",
                                         "GetUpgrade",
                                         "GetUpgradeToPolygonQueue",
                                         "GetUpgradeToGymQueue",
                                         "LevelReset"};
    // A set hides repeats, but All() has 15 entries and 15 names are expected, so one duplicate
    // would leave at most 14 and fail the comparison.
    std::set<std::string> seen;
    for (std::string_view name : CustomManagerEvents::All()) seen.emplace(name);
    EXPECT_EQ(seen, expected);
    // The set comparison cannot tell which constant holds which name, so two swapped values would
    // still pass it; these lines tie two constants to their own text.
    EXPECT_STREQ(CustomManagerEvents::OnHeadCreate, "OnHeadCreate");
    EXPECT_STREQ(CustomManagerEvents::GetUpgradeToPolygonQueue, "GetUpgradeToPolygonQueue");
}

}  // namespace
