// The eight levels as the player meets them: each level asset's enemy budget, the enemy
// positions its template uses (infantry, heavy, vehicles), its starting cash and its look, and
// the order the main scene plays them in. Difficulty rises through the ordered levels and the
// random ones sit at the top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "game/battle/HumanPositionFindActor.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "host/core/World.h"
#include "host/gfx/MaterialLook.h"
#include "host/scene/AssetLibrary.h"
#include "nlohmann/json.hpp"
#include "shell/GameLevel.h"

namespace {

using host::GameObject;

std::filesystem::path TableAssetsDir() {
    if (const char* env = std::getenv("MECHLINE_ASSETS"); env && *env) return env;
    return std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets";
}

void VisitTree(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (GameObject* ch : o.children()) VisitTree(*ch, f);
}

struct Row {
    const char* level;
    int budget;
    int infantry, heavy, tanks;  // enemy positions of each kind
    int cash;
    bool fog;
};

// In play order: the two tutorials, the three ordered levels, the three random ones.
const Row kTable[] = {
    {"Tutorial_01", 3, 3, 0, 0, 500, false}, {"Tutorial_02", 6, 4, 1, 0, 600, true},
    {"Level_01", 8, 4, 2, 2, 600, true},     {"Level_02", 14, 5, 2, 2, 700, true},
    {"Level_03", 18, 6, 3, 2, 800, true},    {"Random_A", 20, 7, 2, 1, 900, true},
    {"Random_B", 18, 2, 3, 3, 1000, true},   {"Random_C", 22, 5, 3, 3, 1000, true},
};

struct Plan {
    int infantry = 0, heavy = 0, tanks = 0, positions = 0;
    std::vector<std::string> problems;
};

// What the level's template puts on the battlefield, and what is wrong with its spawners.
Plan PlanOf(GameObject& root) {
    Plan plan;
    std::map<const HumanTargetPositionActor*, int> refilled;
    std::vector<HumanPositionFindActor*> spawners;
    VisitTree(root, [&](GameObject& o) {
        if (auto* p = o.GetComponent<HumanTargetPositionActor>()) {
            ++plan.positions;
            plan.infantry += p->infantrySoldier;
            plan.heavy += p->minigunSoldier;
            plan.tanks += p->tank;
            refilled[p] = 0;
            if (!p->isAvailable) plan.problems.push_back(o.Path() + ": not free at Play");
            if (o.tag() != "TargetPos") plan.problems.push_back(o.Path() + ": not tagged \"TargetPos\"");
            if (o.transform().position().x <= 40)
                plan.problems.push_back(o.Path() + ": on this side of the FakeOrigin (x = 40)");
        }
        if (auto* s = o.GetComponent<HumanPositionFindActor>()) spawners.push_back(s);
    });
    if (spawners.empty()) plan.problems.push_back("no spawner");
    for (HumanPositionFindActor* s : spawners)
        for (const auto& p : s->myPositionScripts) {
            auto it = refilled.find(p.Get());
            if (it == refilled.end())
                plan.problems.push_back(s->gameObject().Path() + ": a position outside the level");
            else
                ++it->second;
        }
    for (const auto& [position, n] : refilled)
        if (n != 1)
            plan.problems.push_back(position->gameObject().Path() + ": refilled by " + std::to_string(n) +
                                    " spawners, expected 1");
    return plan;
}

class LevelTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::RegisterAllComponents(); }
    host::World world;
};

TEST_F(LevelTable, EachLevelHasItsBudgetMixAndCash) {
    host::AssetLibrary assets(world, TableAssetsDir());
    std::set<std::string> looks;
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.level);
        const std::string file = std::string("levels/") + row.level + ".json";
        std::shared_ptr<Game::Helpers::GameLevel> level = assets.Load<Game::Helpers::GameLevel>(file);
        ASSERT_NE(level->prefab_Level.Get(), nullptr);
        EXPECT_EQ(level->spawningHumanCount, row.budget);
        EXPECT_EQ(level->startingCash, row.cash);
        EXPECT_EQ(level->useFog, row.fog);
        const Plan plan = PlanOf(*level->prefab_Level.Get());
        for (const std::string& p : plan.problems) ADD_FAILURE() << p;
        EXPECT_EQ(plan.infantry, row.infantry);
        EXPECT_EQ(plan.heavy, row.heavy);
        EXPECT_EQ(plan.tanks, row.tanks);
        // Play fills every position at once, outside the budget's count: more positions than
        // enemies would put more on the field than the bar counts.
        EXPECT_LE(plan.infantry + plan.heavy + plan.tanks, row.budget);
        // Every level has a sky where a view reaches the horizon (the factory's too: it is the
        // same camera), not a flat colour.
        EXPECT_TRUE(level->changeSkyboxMaterial) << row.level;
        EXPECT_FALSE(level->changeSolidColor) << row.level;
        ASSERT_TRUE(level->skyboxMaterial) << row.level;
        EXPECT_TRUE(host::MaterialLook::IsSkybox(*level->skyboxMaterial)) << row.level;
        // No two levels look the same: background (colour or sky) and fog together.
        const auto c = level->cameraSolidColor;
        const auto f = level->fogSettings.fogColor;
        looks.insert((level->changeSkyboxMaterial ? level->skyboxMaterial.path.str() : std::string()) + " " +
                     std::to_string(c.r + 3 * c.g + 9 * c.b) + " " + std::to_string(f.r + 3 * f.g + 9 * f.b) +
                     " " + std::to_string(static_cast<int>(level->fogSettings.fogMode)));
    }
    EXPECT_EQ(looks.size(), std::size(kTable));
}

TEST_F(LevelTable, DifficultyRisesThroughTheOrderedLevelsAndTheRandomOnesSitAtTheTop) {
    // Tutorials: a few soldiers, no vehicles, won with a few robots.
    for (const Row& t : {kTable[0], kTable[1]}) {
        EXPECT_LE(t.budget, 6) << t.level;
        EXPECT_EQ(t.tanks, 0) << t.level;
    }
    // The threat: the budget times the mean weight of a position (infantry 1, heavy 2, vehicle 4).
    auto threat = [](const Row& r) {
        return r.budget * double(r.infantry + 2 * r.heavy + 4 * r.tanks) / (r.infantry + r.heavy + r.tanks);
    };
    for (int i = 1; i < 5; ++i) {
        EXPECT_GT(kTable[i].budget, kTable[i - 1].budget) << kTable[i].level;
        EXPECT_GT(threat(kTable[i]), threat(kTable[i - 1])) << kTable[i].level;
    }
    for (int i = 5; i < 8; ++i) {
        EXPECT_GE(kTable[i].budget, kTable[4].budget) << kTable[i].level;
        EXPECT_GT(threat(kTable[i]), threat(kTable[3])) << kTable[i].level;
    }
}

TEST_F(LevelTable, TheMainScenePlaysTheLevelsInTheTablesOrder) {
    std::ifstream in(TableAssetsDir() / "scenes" / "main.json");
    ASSERT_TRUE(in) << "no main scene";
    const nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json fields;
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "LevelManager") fields = c["fields"];
    ASSERT_TRUE(fields.is_object()) << "no LevelManager in the main scene";
    std::vector<std::string> played;
    for (const char* list : {"tutorialLevels", "orderedLevels", "randomLevels"})
        for (const auto& path : fields[list]) played.push_back(path.get<std::string>());
    std::vector<std::string> expected;
    for (const Row& row : kTable) expected.push_back(std::string("levels/") + row.level + ".json");
    EXPECT_EQ(played, expected);
    EXPECT_EQ(fields["tutorialLevels"].size(), 2u);
    EXPECT_EQ(fields["orderedLevels"].size(), 3u);
}

}  // namespace
