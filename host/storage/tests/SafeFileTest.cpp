/*
 * Runs SafeFile against real files, links and named pipes in a temporary directory. The fixture
 * makes one folder the data directory, so paths below it get the strict rules, and keeps a second
 * path beside it as the place links lead to. Tests plant something on disk, call SafeFile or
 * DataDirectory, then check the result, the message and that nothing was written through a link.
 * Opens that could hang on a pipe go through WithoutBlocking.
 */
#include "host/storage/SafeFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "TempDir.h"
#include "host/core/Log.h"
#include "host/storage/DataDirectory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type bits: 0100600 becomes 0600.
mode_t Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Runs `open` and fails instead of hanging when it blocks; a blocked open on `fifo` is let go.
template <class F>
auto WithoutBlocking(const fs::path& fifo, F open) {
    // The async policy forces a thread of its own; a deferred call would run only inside get(),
    // where no time limit applies.
    auto result = std::async(std::launch::async, open);
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the read end releases a blocked writer and opening the write end a blocked
        // reader. Without this the get() below would wait forever.
        ADD_FAILURE() << "opening " << fifo << " blocked";
        ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    return result.get();
}

class SafeFileTest : public ::testing::Test {
protected:
    // The override is what makes Open() treat paths below `data` by the strict rules. `outside` is
    // not made here, so each test decides whether it exists.
    void SetUp() override {
        fs::create_directories(data);
        DataDirectory::SetOverride(data);
    }
    // Cleared so that the next test does not inherit a data directory from this one.
    void TearDown() override { DataDirectory::ClearOverride(); }

    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared.
    TempDir dir;
    fs::path data = dir / "data";
    fs::path outside = dir / "elsewhere";
};

TEST_F(SafeFileTest, WritesAPrivateFileAndAppendsOrReplaces) {
    std::string error;
    ASSERT_TRUE(SafeFile::WriteInside(data, "a.txt", "one\n", {}, error)) << error;
    EXPECT_EQ(Mode(data / "a.txt"), 0600u);
    // Append must keep "one\n". The later open with default options is a Replace, so it must drop
    // both earlier lines.
    SafeFile more = SafeFile::Open(data / "a.txt", {.mode = SafeFile::Mode::Append}, error);
    ASSERT_TRUE(more.isOpen()) << error;
    ASSERT_TRUE(more.Write("two\n", error) && more.Close(error)) << error;
    EXPECT_EQ(TempDir::Read(data / "a.txt"), "one\ntwo\n");
    SafeFile replaced = SafeFile::Open(data / "a.txt", {}, error);
    ASSERT_TRUE(replaced.isOpen() && replaced.Write("three\n", error) && replaced.Close(error)) << error;
    EXPECT_EQ(TempDir::Read(data / "a.txt"), "three\n");

    // Two folders are missing here, and each one made must be private, not just the last.
    SafeFile deep = SafeFile::Open(data / "Logs" / "x" / "b.md", {.makeFolders = true}, error);
    ASSERT_TRUE(deep.isOpen()) << error;
    EXPECT_EQ(Mode(data / "Logs"), 0700u);
    EXPECT_EQ(Mode(data / "Logs" / "x"), 0700u);
}

// Each case plants something where the game writes, then opens that file.
struct Planted {
    // Shown by SCOPED_TRACE, so a failure inside the shared loop tells which case it came from.
    const char* name;
    std::function<void(const fs::path& data, const fs::path& outside)> plant;
    fs::path target;     // opened, relative to the data directory
    // Differs from `target` when a folder on the way is at fault: opening Logs/today.md through a
    // linked Logs must name Logs.
    const char* named;   // the path the message must name, relative to the data directory
    const char* reason;  // and what it says about it
};

TEST_F(SafeFileTest, RefusesLinksAndPipesBelowTheDataDirectoryLeavingTheirTargetsAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "named pipes: the browser build's file systems have none (native only)";
#endif
    const std::vector<Planted> cases = {
        {"link to a file",
         [](auto& d, auto& o) {
             TempDir::Write(o / "victim", "keep");
             fs::create_symlink(o / "victim", d / "analytics.jsonl");
         },
         "analytics.jsonl", "analytics.jsonl", "is a symbolic link, not a regular file"},
        {"link to nothing", [](auto& d, auto& o) { fs::create_symlink(o / "made", d / "settings.db"); },
         "settings.db", "settings.db", "is a symbolic link, not a regular file"},
        {"relative link",
         [](auto& d, auto& o) {
             // A relative link is resolved from the folder holding it, so from data/ this leads to
             // the same victim file in `outside`.
             TempDir::Write(o / "victim", "keep");
             fs::create_symlink("../elsewhere/victim", d / "a.jsonl");
         },
         "a.jsonl", "a.jsonl", "is a symbolic link, not a regular file"},
        {"link as a folder",
         [](auto& d, auto& o) {
             fs::create_directories(o);
             fs::create_directory_symlink(o, d / "Logs");
         },
         "Logs/today.md", "Logs", "is a symbolic link, not a folder"},
        {"link deeper down",
         [](auto& d, auto& o) {
             fs::create_directories(o);
             fs::create_directories(d / "a");
             // Here "a" is a real folder and must be passed; the walk has to stop at "a/b", before
             // "c" is made behind the link.
             fs::create_directory_symlink(o, d / "a" / "b");
         },
         "a/b/c/file", "a/b", "is a symbolic link, not a folder"},
        {"file as a folder", [](auto& d, auto&) { TempDir::Write(d / "screenshots", "x"); },
         "screenshots/shot.png", "screenshots", "is not a folder"},
        {"named pipe", [](auto& d, auto&) { ASSERT_EQ(::mkfifo((d / "analytics.jsonl").c_str(), 0600), 0); },
         "analytics.jsonl", "analytics.jsonl", "is not a regular file"},
        {"folder as the file", [](auto& d, auto&) { fs::create_directories(d / "settings.db"); },
         "settings.db", "settings.db", "is not a regular file"},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data directory and no `outside`, so leftovers of the
        // previous case cannot cause or hide a refusal.
        fs::remove_all(data);
        fs::remove_all(outside);
        fs::create_directories(data);
        c.plant(data, outside);
        const fs::path file = data / c.target;
        std::string error;
        // Append with makeFolders is the combination that would create the most if a link were
        // followed: the file and the folders leading to it.
        SafeFile opened = WithoutBlocking(file, [&] {
            return SafeFile::Open(file, {.mode = SafeFile::Mode::Append, .makeFolders = true}, error);
        });
        EXPECT_FALSE(opened.isOpen());
        EXPECT_EQ(error, (data / c.named).string() + " " + c.reason);
        std::string seen;
        // Inspect must reach the same verdict with the same words as Open, since callers rely on
        // it before handing a path to another library.
        EXPECT_EQ(WithoutBlocking(file, [&] { return SafeFile::Inspect(file, seen); }),
                  SafeFile::Kind::Refused);
        EXPECT_EQ(seen, error);
        // Nothing made or changed where the link points.
        if (fs::exists(outside)) {
            // The victim file is the only thing a case puts here. Any other name, such as "made"
            // from the dangling link, means something was created through a link.
            for (const auto& entry : fs::recursive_directory_iterator(outside)) {
                EXPECT_EQ(entry.path().filename(), "victim") << entry.path();
            }
            if (fs::exists(outside / "victim")) {
                EXPECT_EQ(TempDir::Read(outside / "victim"), "keep");
            }
        }
    }
}

TEST_F(SafeFileTest, OutsideTheDataDirectoryOnlyTheFileItselfMustBeAPlainFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "named pipes: the browser build's file systems have none (native only)";
#endif
    // A folder the user names may be a link (a report written to a linked folder).
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, dir / "reports");
    std::string error;
    // The base folder is itself a link and is accepted; only the part below it is checked.
    ASSERT_TRUE(SafeFile::WriteInside(dir / "reports", "run.json.part", "{}", {}, error)) << error;
    SafeFile viaLink = SafeFile::Open(dir / "reports" / "run.json", {.permissions = 0644}, error);
    ASSERT_TRUE(viaLink.isOpen()) << error;
    // Only the owner bits are compared, because the umask may clear others: 0644 becomes 0600
    // under umask 077. Reading the mode through `outside` also shows that the file landed in the
    // linked folder.
    EXPECT_EQ(Mode(outside / "run.json") & 0600, 0600u);

    // The target is an existing regular file, so only the link itself can be the reason for
    // refusal.
    fs::create_symlink(outside / "run.json", dir / "report.json.part");
    EXPECT_FALSE(SafeFile::Open(dir / "report.json.part", {}, error).isOpen());
    EXPECT_EQ(error, (dir / "report.json.part").string() + " is a symbolic link, not a regular file");

    ASSERT_EQ(::mkfifo((dir / "dump.json").c_str(), 0600), 0);
    const fs::path fifo = dir / "dump.json";
    EXPECT_FALSE(WithoutBlocking(fifo, [&] { return SafeFile::Open(fifo, {}, error); }).isOpen());
    EXPECT_EQ(error, fifo.string() + " is not a regular file");
    // Even with a reader waiting at the other end.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Without a reader, a non-blocking open for writing fails on its own with ENXIO. With one it
    // succeeds, so the refusal has to come from checking the file type.
    EXPECT_FALSE(SafeFile::Open(fifo, {}, error).isOpen());
    ::close(reader);
}

TEST_F(SafeFileTest, OpenInsideRefusesPathsThatLeaveTheFolder) {
    std::string error;
    // Covers a leading "..", one that climbs out after a named folder, an absolute path and ".."
    // alone.
    for (const char* bad : {"../x", "a/../../x", "/etc/x", ".."}) {
        EXPECT_FALSE(SafeFile::WriteInside(data, bad, "x", {.makeFolders = true}, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Both "../x" and "a/../../x" would land here when taken from data/.
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(SafeFileTest, DataFoldersArePrivateAndALinkedSubfolderIsRefusedWithAMessage) {
    // Neither "new" nor "data" exists yet, so Sub has to make three folders, and the ones above
    // Logs must be private too.
    DataDirectory::SetOverride(dir / "new" / "data");
    EXPECT_EQ(DataDirectory::Sub("Logs"), dir / "new" / "data" / "Logs");
    EXPECT_EQ(Mode(dir / "new"), 0700u);
    EXPECT_EQ(Mode(dir / "new" / "data"), 0700u);
    EXPECT_EQ(Mode(dir / "new" / "data" / "Logs"), 0700u);

    fs::create_directories(outside);
    fs::create_directory_symlink(outside, dir / "new" / "data" / "screenshots");
    // Sub returns a path and no error text, so the refusal is looked for in the log; the capture
    // has to exist before the call.
    LogCapture log;
    DataDirectory::Sub("screenshots");
    EXPECT_TRUE(log.Contains((dir / "new" / "data" / "screenshots").string() + " is a symbolic link"));
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(SafeFileTest, ResolvesInsideFollowsLinksToTheirEnd) {
    TempDir::Write(data / "assets" / "levels" / "one.json", "{}");
    TempDir::Write(outside / "evil.json", "{}");
    // This link stays within assets and must be accepted: what counts is where a link ends, not
    // that there is one.
    fs::create_symlink("levels/one.json", data / "assets" / "alias.json");
    fs::create_symlink(outside / "evil.json", data / "assets" / "levels" / "evil.json");
    // Makes evil.json reachable through a linked folder, although the file itself is no link on
    // that route.
    fs::create_directory_symlink(outside, data / "assets" / "more");
    EXPECT_TRUE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "levels" / "one.json"));
    EXPECT_TRUE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "alias.json"));
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "levels" / "evil.json"));
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "more" / "evil.json"));
    // A file that does not exist is never reported as inside.
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "missing.json"));
    // A sibling folder whose name starts like the root's is not inside it.
    TempDir::Write(data / "assets2" / "x.json", "{}");
    // Comparing the paths as plain strings would accept this one, since "assets2/x.json" begins
    // with "assets".
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets2" / "x.json"));
}

TEST_F(SafeFileTest, ResolvesInsideTakesDotDotAfterALinkAsTheSystemDoes) {
    // "more/.." leads to the parent of where the link points, not back to the assets folder,
    // although the written path reads as assets/secret.json.
    TempDir::Write(data / "assets" / "secret.json", "{}");
    // Both secret.json files exist, so the refusal below cannot come from a missing file. "more"
    // leads to elsewhere/, whose parent is `dir`, so the path really names this second file.
    TempDir::Write(dir / "secret.json", "{}");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, data / "assets" / "more");
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "more" / ".." / "secret.json"));
    EXPECT_TRUE(SafeFile::ResolvesInside(data / "assets", data / "assets" / "." / "secret.json"));
    // The root counts as lying inside itself.
    EXPECT_TRUE(SafeFile::ResolvesInside(data / "assets", data / "assets"));
    TempDir::Write(data / "assets2" / "x.json", "{}");
    EXPECT_FALSE(SafeFile::ResolvesInside(data / "assets", data / "assets" / ".." / "assets2" / "x.json"));
}

TEST_F(SafeFileTest, ResolvesInsideWithRelativePaths) {
    TempDir::Write(data / "assets" / "levels" / "one.json", "{}");
    TempDir::Write(outside / "evil.json", "{}");
    fs::create_symlink(outside / "evil.json", data / "assets" / "levels" / "evil.json");
    const fs::path before = fs::current_path();
    // The relative paths below are resolved from the working directory, so it has to be the folder
    // that holds assets/.
    fs::current_path(data);
    EXPECT_TRUE(SafeFile::ResolvesInside("assets", fs::path("assets") / "levels" / "one.json"));
    // A relative root and an absolute file must still match, which needs both brought to the same
    // form before they are compared.
    EXPECT_TRUE(SafeFile::ResolvesInside("assets", data / "assets" / "levels" / "one.json"));
    EXPECT_FALSE(SafeFile::ResolvesInside("assets", fs::path("assets") / "levels" / "evil.json"));
    EXPECT_FALSE(SafeFile::ResolvesInside("assets", fs::path("assets") / "levels" / "two.json"));
    // The working directory belongs to the whole process; left changed, later tests would run from
    // this test's temporary folder.
    fs::current_path(before);
}

}  // namespace
}  // namespace host
