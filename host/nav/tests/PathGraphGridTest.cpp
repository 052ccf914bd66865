// A path graph builds only a grid Recast can hold: a cell size, an agent or an extent out of
// bounds is refused with the field or the extent named (it used to crash inside Recast at a
// cell size of 1e10, and take hundreds of megabytes at 0.05), and the graph stays empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/nav/PathGraph.h"
#include "host/nav/PathGraphGrid.h"
#include "host/physics/BoxCollider.h"

namespace host {
namespace {

void Box(World& w, const std::string& name, Vec3 pos, Vec3 size) {
    GameObject& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    o.AddComponent<BoxCollider>()->size = size;
}

struct FieldCase {
    const char* field;
    float value;
    bool ok;
};

void Set(PathGraph& g, const std::string& field, float v) {
    if (field == "cellSize") g.cellSize = v;
    if (field == "agentRadius") g.agentRadius = v;
    if (field == "agentHeight") g.agentHeight = v;
    if (field == "maxClimb") g.maxClimb = v;
    if (field == "maxSlope") g.maxSlope = v;
}

const FieldCase kFieldCases[] = {
    {"cellSize", 0.25f, true},     {"cellSize", 0.1f, true},     {"cellSize", 10, true},
    {"cellSize", 1e10f, false},    {"cellSize", 0.05f, false},   {"cellSize", 0, false},
    {"cellSize", -1, false},       {"cellSize", NAN, false},     {"agentRadius", 0, true},
    {"agentRadius", -0.5f, false}, {"agentRadius", 1e9f, false}, {"agentHeight", 2, true},
    {"agentHeight", 0.1f, false},  {"agentHeight", 1e6f, false}, {"maxClimb", -1, false},
    {"maxClimb", 1e9f, false},     {"maxSlope", 45, true},       {"maxSlope", 91, false},
};

TEST(PathGraphGrid, FieldsOutOfBoundsAreRefusedByName) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        World world;
        auto* g = world.CreateObject("Pathfinding").AddComponent<PathGraph>();
        Set(*g, c.field, c.value);
        const std::string why = PathGraphGrid::FieldProblem(*g);
        if (c.ok) {
            EXPECT_EQ(why, "");
            EXPECT_NO_THROW(g->CheckFields());
        } else {
            EXPECT_EQ(why.rfind(std::string(c.field) + ": ", 0), 0u) << why;
            EXPECT_THROW(g->CheckFields(), FieldError);
        }
    }
}

TEST(PathGraphGrid, AScanOutOfBoundsBuildsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        float cellSize;
        Vec3 farBox;  // a second box, besides the 20 x 20 m floor
        const char* says;
    };
    const Case cases[] = {
        {"cell size 1e10", 1e10f, {0, -0.5f, 0}, "cellSize: 1e+10 is not between 0.1 and 10"},
        {"cell size 0.05", 0.05f, {0, -0.5f, 0}, "cellSize: 0.05 is not between 0.1 and 10"},
        {"a collider 100 km away", 0.25f, {1e5f, -0.5f, 0}, "a grid of"},
        {"a collider 10 km up", 0.25f, {0, 1e4f, 0}, "steps of 0.1 m high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        Box(world, "Far", c.farBox, {1, 1, 1});
        LogCapture log;
        auto* g = world.CreateObject("Pathfinding").AddComponent<PathGraph>();
        g->scanOnStart = false;
        g->cellSize = c.cellSize;
        EXPECT_FALSE(g->Scan());
        EXPECT_FALSE(g->scanned());
        EXPECT_TRUE(log.Contains("PathGraph Pathfinding: the grid is refused")) << c.says;
        EXPECT_TRUE(log.Contains(c.says)) << (log.lines().empty() ? "" : log.lines().back().text);
        std::vector<Vec3> corners;
        EXPECT_EQ(g->FindPath({0, 0, 0}, {5, 0, 5}, corners), PathStatus::Invalid);
    }
    // Within bounds, the coarsest and the finest grids build.
    for (float cs : {PathGraphGrid::kMinCellSize, 1.0f}) {
        World world;
        Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        auto* g = world.CreateObject("Pathfinding").AddComponent<PathGraph>();
        g->scanOnStart = false;
        g->cellSize = cs;
        EXPECT_TRUE(g->Scan()) << cs;
    }
}

}  // namespace
}  // namespace host
