/*
 * Checks which folder DataDirectory picks, when it creates it and what it does when it cannot. The
 * tests steer it through its override and through environment variables, both shared by the whole
 * process, so each test has to leave them as it found them. ScopedEnv does that for the variables
 * and the fixture for the override.
 */
#include "host/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "host/core/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class StorageDataDirectory : public ::testing::Test {
protected:
    // The override is static state and would otherwise point the next test at a temp folder that
    // is gone.
    void TearDown() override { DataDirectory::ClearOverride(); }
    TempDir root;
};

// Paths starting with '/' are taken as they are; others are made relative to the temp root.
struct ResolveCase {
    const char* name;
    std::optional<std::string> override, dataDir, xdg, home;
    std::string expected;
};

TEST_F(StorageDataDirectory, ResolvesInOrderOfPrecedenceAndCreatesTheDirectory) {
    const ResolveCase cases[] = {
        {"override wins", "cli", "env", "xdg", "home", "cli"},
        {"then MECHLINE_DATA_DIR", std::nullopt, "env", "xdg", "home", "env"},
        {"empty MECHLINE_DATA_DIR is unset", std::nullopt, "", "xdg", "home", "xdg/mechline"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, "xdg", "home", "xdg/mechline"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel/xdg", "home",
         "home/.local/share/mechline"},
        {"empty XDG_DATA_HOME is unset", std::nullopt, std::nullopt, "", "home",
         "home/.local/share/mechline"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, "home", "home/.local/share/mechline"},
    };
    // Unset, empty and "rel/" values pass through unchanged, as these are what the cases test;
    // "xdg" becomes <root>/xdg.
    auto absolute = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
        if (!p || p->empty() || p->starts_with("rel/")) return p;
        return (root / *p).string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv dataDir("MECHLINE_DATA_DIR", absolute(c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", absolute(c.xdg));
        ScopedEnv home("HOME", absolute(c.home));
        if (c.override)
            DataDirectory::SetOverride(*absolute(c.override));
        else
            DataDirectory::ClearOverride();

        const fs::path expected = root / c.expected;
        EXPECT_EQ(DataDirectory::Resolve(), expected);
        // Checked between the two calls: Resolve() only works out the path, Path() also creates
        // the folder.
        EXPECT_FALSE(fs::exists(expected));
        EXPECT_EQ(DataDirectory::Path(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // Several cases expect the same folder, for example xdg/mechline twice, and the check that
        // it does not exist yet would fail if an earlier one were left.
        fs::remove_all(expected);
    }
}

TEST_F(StorageDataDirectory, SubCreatesFoldersInsideTheDataDirectory) {
    DataDirectory::SetOverride(root / "a" / "b");
    for (const char* name : {"Logs", "screenshots"}) {
        const fs::path sub = DataDirectory::Sub(name);
        EXPECT_EQ(sub, root / "a" / "b" / name);
        EXPECT_TRUE(fs::is_directory(sub)) << name;
    }
}

TEST_F(StorageDataDirectory, UncreatableDirectoryLogsOneErrorAndStillAnswers) {
    // A plain file as the parent makes creating "data" fail even for root, which a permission
    // change would not.
    TempDir::Write(root / "file", "not a folder");
    const fs::path wanted = root / "file" / "data";
    DataDirectory::SetOverride(wanted);
    LogCapture log;
    EXPECT_EQ(DataDirectory::Path(), wanted);
    // Asked again on purpose: the second failure must not log a second error.
    EXPECT_EQ(DataDirectory::Path(), wanted);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(wanted.string()));
    EXPECT_TRUE(fs::is_regular_file(root / "file"));
}

}  // namespace
}  // namespace host
