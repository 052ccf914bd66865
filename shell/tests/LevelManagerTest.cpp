// Level choice, the recently-won list and fog: LevelManager and GameData on their own.
#include <gtest/gtest.h>

#include <set>

#include "host/gfx/RenderSettings.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

// Checks which level is picked for a progress index, how recent wins are kept out of the random
// choice, and which fog parameters a level sets. Lists go to Build in the order tutorial, ordered,
// random, and Named fills them with a prefix and a number from 0, so that an expected pick can be
// read off its name. The choice tests ask LoadLevelData directly through NameAt without stepping a
// frame; the others play whole rounds or let the first frame build the level. FogTest shares the
// fixture and its data directory.
std::vector<LevelDesc> Named(const std::string& prefix, int n) {
    std::vector<LevelDesc> out;
    for (int i = 0; i < n; ++i) {
        std::string name = prefix;
        name += std::to_string(i);
        out.push_back({name});
    }
    return out;
}

// Asks for the pick without building the level. A null exclude, the default, passes no list of
// names to avoid, and an empty result becomes "none" so that it can stand in a table.
std::string NameAt(LevelManager& m, int index, const std::vector<std::string>* exclude = nullptr) {
    LevelRef l = m.LoadLevelData(index, exclude);
    return l ? l->name : "none";
}

class LevelManagerTest : public ::testing::Test {
protected:
    ~LevelManagerTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(LevelManagerTest, TutorialThenOrderedThenOrderedRepeatWithoutRandomLevels) {
    ShellWorld s(dir);
    s.Build({Named("T", 2), Named("O", 3), {}});
    std::vector<std::string> got;
    // With two tutorials, index 5 is 5 - 2 = 3 into the ordered levels, and 3 modulo 3 starts them
    // again at O0; index 7 gives O2.
    for (int i = 0; i < 8; ++i) got.push_back(NameAt(*s.levelManager, i));
    EXPECT_EQ(got, (std::vector<std::string>{"T0", "T1", "O0", "O1", "O2", "O0", "O1", "O2"}));
}

TEST_F(LevelManagerTest, ChoiceTable) {
    // Tutorials do not repeat, so two of them alone give nothing at index 2. Ordered levels repeat
    // when there are no random ones: index 7 of three is 7 modulo 3, O1. With random levels
    // present, they take over once the ordered ones are through.
    struct Case {
        int tutorials, ordered, random, index;
        const char* want;  // "R*" means any random level
    } cases[] = {
        {0, 0, 0, 0, "none"}, {2, 0, 0, 1, "T1"}, {2, 0, 0, 2, "none"}, {0, 3, 0, 7, "O1"},
        {1, 1, 0, 5, "O0"},   {1, 1, 2, 1, "O0"}, {1, 1, 2, 2, "R*"},   {0, 0, 1, 100, "R0"},
    };
    for (const Case& c : cases) {
        ShellWorld s(dir);
        s.Build({Named("T", c.tutorials), Named("O", c.ordered), Named("R", c.random)});
        std::string got = NameAt(*s.levelManager, c.index);
        if (std::string(c.want) == "R*")
            EXPECT_EQ(got[0], 'R') << "index " << c.index;
        else
            EXPECT_EQ(got, c.want) << c.tutorials << "/" << c.ordered << "/" << c.random << " index "
                                   << c.index;
    }
}

TEST_F(LevelManagerTest, RandomChoiceIsFixedByIndexAndExclusionAndAvoidsExcluded) {
    ShellWorld s(dir);
    // Five levels less the two excluded leave the three candidates below, still in list order,
    // which the picked position relies on.
    s.Build({{}, {}, Named("R", 5)});
    const std::vector<std::string> exclude{"R1", "R3"};
    const std::vector<std::string> candidates{"R0", "R2", "R4"};
    std::set<std::string> seen;
    for (int index = 0; index < 40; ++index) {
        const std::string first = NameAt(*s.levelManager, index, &exclude);
        // The same question twice must give the same level, so that a retry or a later run gets
        // the level it had, as long as the excluded names are the same.
        EXPECT_EQ(NameAt(*s.levelManager, index, &exclude), first);
        EXPECT_NE(first, "R1");
        EXPECT_NE(first, "R3");
        seen.insert(first);
        // The candidate at the position drawn from a generator seeded with the index.
        const int32_t pick = LevelManager::RandomPick(index, 3);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        EXPECT_EQ(first, candidates[static_cast<size_t>(pick)]) << "index " << index;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"R0", "R2", "R4"})) << "every candidate comes up";
    // Every random level excluded (a stored list beyond the usual bound): any level will do.
    const std::vector<std::string> all{"R0", "R1", "R2", "R3", "R4"};
    EXPECT_EQ(NameAt(*s.levelManager, 3, &all)[0], 'R');
}

TEST_F(LevelManagerTest, FilterKeepsOrderAndDropsNamed) {
    ShellWorld s(dir);
    auto list = s.MakeLevels(Named("R", 4));
    // A name that matches no level, here X, has no effect.
    auto kept = LevelManager::FilterRandomizedLevelList(list, {"R0", "R2", "X"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->name, "R1");
    EXPECT_EQ(kept[1]->name, "R3");
}

TEST_F(LevelManagerTest, UpdateLastLevelNameKeepsTheBound) {
    struct Case {
        int maxCount, wins;
        std::vector<std::string> want;
    } cases[] = {
        {3, 10, {"W7", "W8", "W9"}}, {3, 2, {"W0", "W1"}}, {0, 4, {}}, {-1, 4, {}}, {1, 3, {"W2"}},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty list, and the oldest name goes first: ten wins with a
        // bound of 3 leave W7 to W9. A bound of zero or below keeps nothing.
        auto data = Vantoro::Entities::GameData::New();
        for (int i = 0; i < c.wins; ++i) {
            std::string name = "W";
            name += std::to_string(i);
            data->UpdateLastLevelName(c.maxCount, name);
        }
        EXPECT_EQ(data->LastLevels, c.want) << "maxCount " << c.maxCount;
    }
    // One removal per win: a stored list beyond the bound shrinks no further.
    auto data = Vantoro::Entities::GameData::New();
    data->LastLevels = {"A", "B", "C", "D", "E"};
    data->UpdateLastLevelName(3, "F");
    // A is dropped and F added, so five names stay although the bound is 3.
    EXPECT_EQ(data->LastLevels, (std::vector<std::string>{"B", "C", "D", "E", "F"}));
}

TEST_F(LevelManagerTest, WinsWithFiveRandomLevelsKeepTheLastThreeNames) {
    ShellWorld s(dir);
    s.Build({{}, {}, Named("R", 5)});
    s.Frames(1);
    std::vector<std::string> won;
    for (int i = 0; i < 9; ++i) {
        // The built level is noted before it is won, while LastLevels holds only earlier wins.
        // Three names kept out of five leave two levels to choose from, so a repeat is never
        // forced.
        won.push_back(s.BuiltLevelName());
        const auto& last = s.game->gameData()->LastLevels;
        for (const std::string& name : last) EXPECT_NE(name, won.back()) << "a recent win came back";
        s.ui->BtnClick_Play();
        s.levelManager->Debug_LevelComplete();
        // Continue picks the next level, which the following pass then compares with the stored
        // names.
        s.ui->BtnClick_Continue();
        s.Frames(1);
    }
    EXPECT_EQ(s.game->gameData()->LastLevels, (std::vector<std::string>(won.end() - 3, won.end())));
    // A lost level leaves the list as it was.
    const auto before = s.game->gameData()->LastLevels;
    s.ui->BtnClick_Play();
    s.levelManager->Debug_LevelFailed();
    EXPECT_EQ(s.game->gameData()->LastLevels, before);
}

TEST_F(LevelManagerTest, OneOrTwoRandomLevelsKeepNoNames) {
    for (int r : {1, 2}) {
        // Both passes use one data directory, so the second starts from the progress that the
        // three wins of the first have stored.
        ShellWorld s(dir);
        s.Build({{}, {}, Named("R", r)});
        s.Frames(1);
        for (int i = 0; i < 3; ++i) {
            // With a single random level, keeping its name would exclude the only one there is.
            s.ui->BtnClick_Play();
            s.levelManager->Debug_LevelComplete();
            EXPECT_TRUE(s.game->gameData()->LastLevels.empty()) << r << " random levels";
            s.ui->BtnClick_Continue();
        }
    }
}

// Fog: every parameter starts at a marker value so that untouched ones can be told.
class FogTest : public LevelManagerTest {
protected:
    // Builds one level with the given fog in a world of its own and keeps the resulting render
    // settings in result, for the test to compare with the markers -7 and 9.
    void Run(bool useFog, host::FogMode mode) {
        ShellWorld s(dir);
        s.Build({{{"L"}}, {}, {}});
        // The fog has to be set before the first frame, in which the level is built and its
        // settings are applied.
        Level& level = *s.levels[0];
        level.useFog = useFog;
        level.fogSettings.fogMode = mode;
        level.fogSettings.fogColor = {0.1f, 0.2f, 0.3f, 1};
        level.fogSettings.fogDensity = 0.5f;
        level.fogSettings.fogStartDistance = 5;
        level.fogSettings.fogEndDistance = 50;
        host::RenderSettings& rs = host::RenderSettings::Of(s.world);
        // Starts as the opposite of what is expected, so that the switch must really be written in
        // both directions.
        rs.fog = !useFog;
        rs.fogMode = host::FogMode::Exponential;
        rs.fogColor = {9, 9, 9, 9};
        rs.fogDensity = rs.fogStartDistance = rs.fogEndDistance = -7;
        s.Frames(1);
        // Copied out by value, because the world ends with this method.
        result = {rs.fog, rs.fogMode, rs.fogColor, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance};
    }
    // Run fills these by position, so the order here and in its initialiser must stay the same.
    struct Fog {
        bool fog;
        host::FogMode fogMode;
        host::Color fogColor;
        float fogDensity, fogStartDistance, fogEndDistance;
    } result{};
};

TEST_F(FogTest, OffTouchesNoParameter) {
    // Linear differs from the Exponential marker, so a mode written by mistake would show.
    Run(false, host::FogMode::Linear);
    EXPECT_FALSE(result.fog);
    EXPECT_EQ(result.fogMode, host::FogMode::Exponential);
    EXPECT_EQ(result.fogColor, (host::Color{9, 9, 9, 9}));
    EXPECT_EQ(result.fogDensity, -7);
    EXPECT_EQ(result.fogStartDistance, -7);
}

TEST_F(FogTest, LinearSetsStartAndEndNotDensity) {
    Run(true, host::FogMode::Linear);
    EXPECT_TRUE(result.fog);
    EXPECT_EQ(result.fogMode, host::FogMode::Linear);
    EXPECT_EQ(result.fogColor, (host::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(result.fogStartDistance, 5);
    EXPECT_EQ(result.fogEndDistance, 50);
    EXPECT_EQ(result.fogDensity, -7);
}

TEST_F(FogTest, ExponentialModesSetDensityNotDistances) {
    for (host::FogMode mode : {host::FogMode::Exponential, host::FogMode::ExponentialSquared}) {
        // Each pass sets all the markers again, so nothing from the mode before can hide a value
        // left unwritten.
        Run(true, mode);
        EXPECT_EQ(result.fogMode, mode);
        EXPECT_EQ(result.fogDensity, 0.5f);
        EXPECT_EQ(result.fogStartDistance, -7);
        EXPECT_EQ(result.fogEndDistance, -7);
    }
}

}  // namespace
}  // namespace shelltest
