/*
 * Runs the search over small rows of real scene objects: Row turns a list of x coordinates into
 * objects in a world, and the tests compare the returned reference with an entry of that row. They
 * cover ties, skipped entries and distance off the x axis.
 */
#include "game/common/Nearest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"

namespace {

using Game::Helpers::Nearest;

// A row of points on the x axis, searched from the origin.
struct Row {
    // The objects live in this world while list holds only references to them, so both are kept
    // together for the length of a test.
    host::World world;
    std::vector<host::Ref<host::GameObject>> list;

    explicit Row(const std::vector<float>& xs) {
        for (float x : xs) {
            host::GameObject& o = world.CreateObject(std::string(1, static_cast<char>('A' + list.size())));
            o.transform().SetPosition({x, 0, 0});
            list.push_back(o.ref());
        }
    }
};

TEST(Nearest, TakesTheStrictlyNearestAndTheFirstOfEquallyNearOnes) {
    struct Case {
        std::vector<float> xs;
        int expected;  // index into the row, -1 for none
    };
    const Case cases[] = {
        {{}, -1},           {{7}, 0}, {{4, 3, 5}, 1}, {{3, -3, 4}, 0},  // a tie keeps the earlier entry
        {{5, -3, 3}, 1},                                                // ... whichever side it is on
        {{2, 2, 1, -1}, 2},
    };
    for (const Case& c : cases) {
        Row row(c.xs);
        // For {5, -3, 3} the distances are 5, 3, 3: entry 1 beats entry 0, and entry 2 only equals
        // it, so 1 is expected.
        const host::Ref<host::GameObject> found = Nearest(row.list, {0, 0, 0});
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, row.list[static_cast<size_t>(c.expected)]) << "expected entry " << c.expected;
    }
}

TEST(Nearest, SkipsDestroyedEntriesAndTheExcludedObject) {
    Row row({1, 2, 3});
    row.world.Destroy(*row.list[0].Get());
    // A frame is run so that the destruction has taken effect before the search; the assertion
    // below confirms it.
    row.world.Frame(0.02f);
    ASSERT_FALSE(row.list[0].alive());
    EXPECT_EQ(Nearest(row.list, {0, 0, 0}), row.list[1]) << "the destroyed one is passed over";
    EXPECT_EQ(Nearest(row.list, {0, 0, 0}, row.list[1].Get()), row.list[2]) << "so is the asker itself";
    // One entry is destroyed and the other excluded, so a list that is not empty still gives none.
    EXPECT_EQ(Nearest({row.list[0], row.list[1]}, {0, 0, 0}, row.list[1].Get()), nullptr);
}

TEST(Nearest, MeasuresInThreeDimensions) {
    Row row({2, 3});
    // The first object is now about 5.4 from the origin, so the second wins at 3 although its x is
    // larger. From (2, 0, 4) the first is only 1 away.
    row.list[0]->transform().SetPosition({2, 0, 5});
    EXPECT_EQ(Nearest(row.list, {0, 0, 0}), row.list[1]);
    EXPECT_EQ(Nearest(row.list, {2, 0, 4}), row.list[0]);
}

}  // namespace
