/*
 * Checks how TextResources finds the assets folder and loads texts from the resources folder
 * inside it, using a small tree written afresh for each test. The fixture points MECHLINE_ASSETS
 * at that tree, so loads go there and not to the game's own files. The load tests also capture the
 * log, because a missing resource and a refused path both give nullopt and differ only in the
 * warning.
 */
#include "host/storage/TextResources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "host/core/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class StorageTextResources : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path res = assets / "resources";
        TempDir::Write(res / "GameBase" / "gameBaseConfig.json", R"({"Level":1})");
        TempDir::Write(res / "Texts" / "intro.txt", "Welcome\n");
        TempDir::Write(res / "Plain" / "exact.cfg", "exact");
        // Files that share a stem show which candidate wins: the bare name comes first, then
        // .json, then .txt.
        TempDir::Write(res / "Order" / "all", "bare");
        TempDir::Write(res / "Order" / "all.json", "json");
        TempDir::Write(res / "Order" / "all.txt", "txt");
        TempDir::Write(res / "Order" / "two.json", "json");
        TempDir::Write(res / "Order" / "two.txt", "txt");
        // An empty file must load as an empty string, not as nullopt.
        TempDir::Write(res / "Empty.txt", "");
        // Reachable only by leaving resources/.
        TempDir::Write(assets / "secret.json", "assets secret");
        TempDir::Write(root / "secret.json", "root secret");
    }

    // Declaration order matters: assets is built from root, and env from assets. Destruction runs
    // the other way, so env ends before the folder is removed.
    TempDir root;
    fs::path assets = root / "assets";
    ScopedEnv env{"MECHLINE_ASSETS", assets.string()};
};

TEST_F(StorageTextResources, AssetsDirComesFromTheEnvironment) {
    EXPECT_EQ(TextResources::AssetsDir(), assets);
}

TEST_F(StorageTextResources, WithoutTheVariableTheGamesOwnAssetsAreFound) {
    // The fixture has already set the variable, so this test overrides it for its own scope.
    ScopedEnv unset("MECHLINE_ASSETS", std::nullopt);
    const fs::path dir = TextResources::AssetsDir();
    EXPECT_NE(dir, assets);
    EXPECT_TRUE(fs::is_directory(dir / "resources")) << dir;
}

TEST_F(StorageTextResources, LoadsByPathTryingExtensionsInOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"GameBase/gameBaseConfig", R"({"Level":1})"},
        {"./GameBase/gameBaseConfig", R"({"Level":1})"},
        {"Texts/intro", "Welcome\n"},
        {"Plain/exact.cfg", "exact"},
        {"Order/all", "bare"},
        {"Order/two", "json"},
        {"Order/two.txt", "txt"},
        {"Empty", ""},
    };
    for (const auto& [path, contents] : cases) {
        // A new capture for each path keeps the lines of one case from counting in the next.
        LogCapture log;
        EXPECT_EQ(TextResources::Load(path), std::optional<std::string>(contents)) << path;
        EXPECT_TRUE(log.lines().empty()) << path;
    }
}

TEST_F(StorageTextResources, MissingResourceIsNulloptWithoutWarning) {
    // GameBase is a folder and gameBaseConfig exists only below it, so neither a folder name nor a
    // bare file name may match.
    for (const char* path : {"GameBase/missing", "Nope/gameBaseConfig", "GameBase", "gameBaseConfig"}) {
        LogCapture log;
        EXPECT_EQ(TextResources::Load(path), std::nullopt) << path;
        EXPECT_TRUE(log.lines().empty()) << path;
    }
}

TEST_F(StorageTextResources, PathsLeavingResourcesAreRefused) {
    // The extension is left off because Load tries it by itself. The file secret.json does exist
    // there, so nullopt comes from the refusal and not from a missing file.
    const std::string absolute = (root / "secret").string();
    for (const std::string& path :
         {std::string("../secret"), std::string("GameBase/../../secret"), std::string("../../secret"),
          absolute, std::string(".."), std::string("")}) {
        LogCapture log;
        EXPECT_EQ(TextResources::Load(path), std::nullopt) << path;
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << path;
    }
}

TEST_F(StorageTextResources, FindsAssetsBesideAnExecutableOrItsInstallPrefix) {
    // The executable sits in <root>/prefix/bin; each case creates the listed folders first.
    struct Case {
        std::vector<const char*> dirs;
        const char* expected;
    };
    // The cases with two folders fix the search order: beside the executable, one level up, two
    // levels up, then share/mechline/assets under the prefix.
    const Case cases[] = {
        {{"prefix/bin/assets", "prefix/assets"}, "prefix/bin/assets"},
        {{"prefix/assets", "assets"}, "prefix/assets"},
        {{"assets", "prefix/share/mechline/assets"}, "assets"},
        {{"prefix/share/mechline/assets"}, "prefix/share/mechline/assets"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // Each case gets its own tree, or folders from an earlier case would be found by a later
        // one.
        TempDir layout;
        const fs::path bin = layout / "prefix" / "bin";
        fs::create_directories(bin);
        for (const char* d : c.dirs) fs::create_directories(layout / d);
        const fs::path expected = *c.expected ? layout / c.expected : fs::path();
        EXPECT_EQ(TextResources::FindAssetsNear(bin), expected) << c.expected;
    }
    // A file called assets is not the folder.
    TempDir layout;
    // The file sits in the place searched first, so the search must pass over it and go on to the
    // real folder one level up.
    TempDir::Write(layout / "bin" / "assets", "file");
    fs::create_directories(layout / "assets");
    EXPECT_EQ(TextResources::FindAssetsNear(layout / "bin"), layout / "assets");
}

}  // namespace
}  // namespace host
