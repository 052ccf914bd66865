/*
 * Runs SettingsStore on real SQLite files in a temp folder and checks three things against each
 * other: what the store answers from memory, what the file holds and what was logged. The file is
 * looked at from outside, through a second store, a plain SQLite connection or its raw bytes,
 * because the store's own answers would look the same if nothing had been written. Log captures
 * begin after the setup, so that their counts cover only the step under test.
 */
#include "host/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "host/core/Log.h"
#include "host/storage/DataDirectory.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A connection of our own, as another program reading the file would have.
class RawDb {
public:
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // ASSERT_EQ needs a void function, and on failure it leaves Exec only; the calling test goes
    // on.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The first column of the first row, or "<none>".
    std::string Scalar(const char* sql, std::string_view bound = {}, bool bind = false) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        // A separate flag asks for binding because the empty string is a real key here and cannot
        // mean "nothing to bind". The length is passed, so a NUL inside the text does not end it.
        if (bind) sqlite3_bind_text64(st, 1, bound.data(), bound.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        std::string out = "<none>";
        // Copied by byte count, so "before\0after" comes back as 12 bytes rather than 6. The copy
        // has to be made before sqlite3_finalize, which frees the column's text.
        if (sqlite3_step(st) == SQLITE_ROW)
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Files in dir named settings.db.corrupt-*, without their journals.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// The names <file>.corrupt-<local time> a file moved aside would take in each of the next
// `seconds` seconds, starting with this one.
std::vector<std::string> AsideNamesFromNow(const fs::path& file, int seconds) {
    std::vector<std::string> names;
    // The clock is read once, so the names are for consecutive seconds without a gap.
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < seconds; ++i) {
        // Adding to the time before it is split into fields handles the rollover: from 23:59:58,
        // three names end in 235958, 235959 and 000000, the last with the next day's date.
        const std::time_t at = now + i;
        std::tm local{};
        localtime_r(&at, &local);
        char text[32];
        const size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
        names.push_back(file.string() + ".corrupt-" + std::string(text, n));
    }
    return names;
}

class StorageSettings : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in the order of their declaration, and this one
    // uses dir.
    fs::path file = dir / "settings.db";
};

// Texts that would go wrong if they were pasted into SQL, used as a format or handled as C
// strings. The keys must differ from each other, since the values are compared after the whole
// list is written. The s suffix on the last value keeps its 12 bytes; a plain literal would stop
// at the NUL.
const std::vector<std::pair<std::string, std::string>> kAwkwardValues = {
    {"__ENTITY(GameData)#default", R"({"Level":3,"LastLevels":[]})"},
    {"injection", "'); DROP TABLE settings;--"},
    {"'); DROP TABLE settings;--", "key with SQL in it"},
    {"quotes", R"(it's "quoted" \ and `ticked`)"},
    {"empty", ""},
    {"", "empty key"},
    {"percent", "%s %d ? ?1 :name @x $y"},
    {"lines", "one\ntwo\r\nthree\t"},
    {"unicode", "Mécha ✓ 機械"},
    {"nul", "before\0after"s},
};

TEST_F(StorageSettings, AwkwardKeysAndValuesAreCommittedAndSurviveReopening) {
    SettingsStore writer;
    ASSERT_TRUE(writer.Open(file));
    EXPECT_TRUE(writer.persistent());
    for (const auto& [key, value] : kAwkwardValues) writer.Set(key, value);

    // Still open: every Set must already be committed for another reader to see it.
    SettingsStore reader;
    ASSERT_TRUE(reader.Open(file));
    RawDb raw(file);
    for (const auto& [key, value] : kAwkwardValues) {
        EXPECT_EQ(reader.Get(key), value) << key;
        EXPECT_EQ(raw.Scalar("SELECT value FROM settings WHERE key = ?1", key, true), value) << key;
    }
    // WAL mode is recorded in the database file, so this connection reports it without having
    // asked for it.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    reader.Close();
    writer.Close();

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    // The set sorts by bytes, the order Keys() must give; the empty key comes first.
    std::set<std::string> expectedKeys;
    for (const auto& [key, value] : kAwkwardValues) {
        EXPECT_EQ(reopened.GetString(key, "fallback"), value) << key;
        expectedKeys.insert(key);
    }
    const std::vector<std::string> keys = reopened.Keys();
    EXPECT_EQ(keys, std::vector<std::string>(expectedKeys.begin(), expectedKeys.end()));
}

TEST_F(StorageSettings, SetReplacesRemoveDeletesAndBothLast) {
    {
        // The inner scope ends this store, so the checks after it can only be met from the file.
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        store.Set("volume", "1");
        store.Set("volume", "0.5");
        store.Set("gone", "x");
        store.Remove("gone");
        // Removing a key that does not exist must pass without effect.
        store.Remove("never there");
        EXPECT_EQ(store.Get("volume"), "0.5");
        EXPECT_FALSE(store.Has("gone"));
        EXPECT_EQ(store.Get("gone"), std::nullopt);
        EXPECT_EQ(store.GetString("gone", "dflt"), "dflt");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"volume"});
    EXPECT_EQ(store.Get("volume"), "0.5");
}

TEST_F(StorageSettings, CloseKeepsValuesInMemoryButStopsWriting) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    store.Set("saved", "1");
    store.Close();
    EXPECT_FALSE(store.persistent());
    // Without a connection Set still changes the values in memory; the second store below shows
    // that the file did not get this one.
    store.Set("late", "2");
    EXPECT_EQ(store.Get("saved"), "1");
    EXPECT_EQ(store.Get("late"), "2");

    SettingsStore other;
    ASSERT_TRUE(other.Open(file));
    EXPECT_EQ(other.Keys(), std::vector<std::string>{"saved"});
}

// Each case writes something at settings.db that is not a usable settings database.
struct BadFile {
    const char* name;
    // Must leave a file at the given path, because the test reads it back as the original to
    // compare with.
    std::function<void(const fs::path&)> make;
};

// With 300 rows the values alone take 60,000 bytes, so the database spans many pages and a cut at
// half loses real data. The store is gone on return, before the caller cuts the file.
void MakeValidStore(const fs::path& file, int rows) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < rows; ++i) store.Set("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// keep is the fraction of the bytes to keep, rounded down. Of a 70,000-byte file 0.5 keeps 35,000
// and 0.001 keeps 70, which is less than SQLite's 100-byte header.
void Truncate(const fs::path& file, double keep) {
    const std::string bytes = TempDir::Read(file);
    TempDir::Write(file, bytes.substr(0, static_cast<size_t>(bytes.size() * keep)));
}

// The earlier cases are damaged as databases. The last three are sound databases in which
// "settings" has the wrong shape, so opening them without an SQLite error is not enough to accept
// them.
const BadFile kBadFiles[] = {
    {"garbage",
     [](const fs::path& f) { TempDir::Write(f, "this is not a database at all, just some words\n"); }},
    {"garbage longer than a header", [](const fs::path& f) { TempDir::Write(f, std::string(8192, '\x5a')); }},
    {"SQLite header, then garbage",
     [](const fs::path& f) {
         // The length 16 is given because the header text includes its closing NUL, which the
         // constructor would drop without it.
         TempDir::Write(f, std::string("SQLite format 3\0", 16) + std::string(5000, 'q'));
     }},
    {"truncated to a half",
     [](const fs::path& f) {
         MakeValidStore(f, 300);
         Truncate(f, 0.5);
     }},
    {"truncated inside the header",
     [](const fs::path& f) {
         MakeValidStore(f, 300);
         Truncate(f, 0.001);
     }},
    {"other columns",
     [](const fs::path& f) { RawDb(f).Exec("CREATE TABLE settings(id INTEGER PRIMARY KEY, data BLOB)"); }},
    {"key not unique",
     [](const fs::path& f) { RawDb(f).Exec("CREATE TABLE settings(key TEXT, value TEXT)"); }},
    {"settings is a view",
     [](const fs::path& f) { RawDb(f).Exec("CREATE VIEW settings AS SELECT 1 AS key, 2 AS value"); }},
};

TEST_F(StorageSettings, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A folder for each case, so that AsideFiles finds only the copy this case made.
        TempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        bad.make(f);
        const std::string original = TempDir::Read(f);

        // Starts after make(), which may open stores of its own.
        LogCapture log;
        SettingsStore store;
        EXPECT_TRUE(store.Open(f));
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.Keys().empty());
        // A warning and not an error, since the store is usable afterwards.
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        EXPECT_TRUE(log.Contains(f.string()));

        const std::vector<fs::path> aside = AsideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data,
        // as EXPECT_EQ would.
        EXPECT_TRUE(TempDir::Read(aside[0]) == original) << "the file moved aside differs from the original";
        EXPECT_TRUE(log.Contains(aside[0].string()));

        store.Set("after", "works");
        store.Close();
        SettingsStore again;
        EXPECT_TRUE(again.Open(f));
        EXPECT_EQ(again.Get("after"), "works");
    }
}

TEST_F(StorageSettings, MovingAsideTakesTheJournalsAndNeverOverwrites) {
    const std::string first = "first broken file";
    const std::string second = "second broken file";
    TempDir::Write(file, first);
    // The journals have to move with their database: SQLite would take a -wal file left beside the
    // fresh settings.db for that database's own.
    TempDir::Write(file.string() + "-wal", "old wal");
    TempDir::Write(file.string() + "-shm", "old shm");
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
    }
    ASSERT_EQ(AsideFiles(dir.path()).size(), 1u);
    const fs::path firstAside = AsideFiles(dir.path())[0];
    EXPECT_EQ(TempDir::Read(firstAside.string() + "-wal"), "old wal");
    EXPECT_EQ(TempDir::Read(firstAside.string() + "-shm"), "old shm");

    // Broken again. The names the next copy would take (this second's and the next few, in case
    // the clock ticks) are taken already: it must find another and leave every file in place.
    std::vector<fs::path> taken;
    for (const std::string& name : AsideNamesFromNow(file, 5)) {
        if (fs::exists(name)) continue;  // the first copy, made within this second
        TempDir::Write(name, "taken: " + name);
        taken.push_back(name);
    }
    // The first copy can hold at most one of the five names, so at least four were written above.
    ASSERT_FALSE(taken.empty());
    TempDir::Write(file, second);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
    }
    // Contents are compared because the test cannot know which name the second copy got. A
    // multiset also notices a file that is lost or appears twice.
    std::multiset<std::string> contents;
    for (const auto& f : AsideFiles(dir.path())) contents.insert(TempDir::Read(f));
    std::multiset<std::string> expected{first, second};
    for (const fs::path& f : taken) expected.insert("taken: " + f.string());
    EXPECT_EQ(contents, expected);
    EXPECT_EQ(TempDir::Read(firstAside), first);
    // Checked by name as well, as the comparison of contents would miss two files that had changed
    // places.
    for (const fs::path& f : taken) EXPECT_EQ(TempDir::Read(f), "taken: " + f.string());
}

TEST_F(StorageSettings, UnusableLocationLogsOneErrorAndKeepsValuesInMemory) {
    TempDir::Write(dir / "plain-file", "x");
    fs::create_directories(dir / "a-directory");
    // Three ways to have no usable file: a parent that is a plain file, a path that is itself a
    // directory, and an empty path.
    const fs::path cases[] = {dir / "plain-file" / "settings.db", dir / "a-directory", ""};
    for (const fs::path& where : cases) {
        SCOPED_TRACE(where.string());
        LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.Open(where));
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains("cannot use stored settings " + where.string()));

        store.Set("a", "1");
        store.Set("b", "2");
        store.Set("a", "3");
        store.Remove("b");
        EXPECT_EQ(store.Get("a"), "3");
        EXPECT_FALSE(store.Has("b"));
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"a"});
        // Still the one error from Open(): the writes made in memory log nothing more.
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
    // What stood in the way must be left alone, neither moved aside nor replaced.
    EXPECT_TRUE(fs::is_regular_file(dir / "plain-file"));
    EXPECT_TRUE(fs::is_empty(dir / "a-directory"));
}

// The folder and the file lose write permission for this test; root is checked as another
// user, as it writes anywhere.
class ReadOnlyFolder {
public:
    // The order matters. Permissions are changed first, while the process still acts as the owner,
    // and only then does root switch. setfsuid changes the user for file access alone, so
    // geteuid() still gives 0 in the destructor, which can tell that it has to switch back.
    ReadOnlyFolder(const fs::path& dir, const fs::path& file) : dir_(dir), file_(file) {
        fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The execute bits stay, because without them the files in the folder could not be opened
        // even for reading.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) ::setfsuid(65534);
    }
    ~ReadOnlyFolder() {
        // Back to root first, since the other user may not change these permissions. The folder
        // must be writable again before TempDir deletes it.
        if (::geteuid() == 0) ::setfsuid(0);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }

private:
    fs::path dir_, file_;
};

TEST_F(StorageSettings, ReadOnlyFolderShowsTheStoredValuesAndSaysOnceTheyWillNotBeKept) {
    {
        SettingsStore writer;
        ASSERT_TRUE(writer.Open(file));
        writer.Set("__ENTITY(GameData)#default", R"({"Level":3,"LastLevels":[]})");
        writer.Set("gold", "250");
    }
    const std::string before = TempDir::Read(file);
    {
        // Declared before the store, so it is destroyed after it: the store has closed by the time
        // write permission returns.
        ReadOnlyFolder readOnly(dir.path(), file);
        LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(store.readOnly());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.Get("gold"), "250");
        EXPECT_EQ(store.Get("__ENTITY(GameData)#default"), R"({"Level":3,"LastLevels":[]})");
        store.Set("gold", "300");
        store.Remove("__ENTITY(GameData)#default");
        EXPECT_EQ(store.Get("gold"), "300");
        // Counts lines of every type, so neither the Set nor the Remove above added a message.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("changes will not be kept"));
        // A file that cannot be written is not a broken one and must stay where it is.
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
    EXPECT_EQ(TempDir::Read(file), before);
    SettingsStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_FALSE(again.readOnly());
    // The stored 250, not the 300 that was set while the folder was read-only.
    EXPECT_EQ(again.Get("gold"), "250");
}

TEST_F(StorageSettings, WriteFailureLogsOnceAndTheSessionGoesOnInMemory) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    store.Set("kept", "1");
    // Dropped through another connection, so the store finds out only when its next write fails.
    RawDb(file).Exec("DROP TABLE settings");

    LogCapture log;
    // The write that fails must still keep its value in memory. It also ends persistence, so the
    // two calls after it do not try the file and the error count stays at one.
    store.Set("first", "2");
    store.Set("second", "3");
    store.Remove("kept");
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("cannot write stored settings " + file.string()));
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.Get("first"), "2");
    EXPECT_EQ(store.Get("second"), "3");
    EXPECT_FALSE(store.Has("kept"));
}

TEST_F(StorageSettings, SharedStoreOpensInTheDataDirectory) {
    DataDirectory::SetOverride(dir / "data");
    EXPECT_TRUE(SettingsStore::OpenShared());
    // The override is needed only while opening; the store keeps the path it was opened with.
    DataDirectory::ClearOverride();
    EXPECT_EQ(SettingsStore::Shared().path(), dir / "data" / "settings.db");
    SettingsStore::Shared().Set("shared", "yes");

    SettingsStore other;
    ASSERT_TRUE(other.Open(dir / "data" / "settings.db"));
    EXPECT_EQ(other.Get("shared"), "yes");

    // Opening a second file replaces the values in memory, so "shared" from the first one must be
    // gone.
    EXPECT_TRUE(SettingsStore::OpenShared(file));
    EXPECT_FALSE(SettingsStore::Shared().Has("shared"));
    // The shared store outlives this test, so it has to let go of the file before the temp folder
    // is deleted.
    SettingsStore::Shared().Close();
}

}  // namespace
}  // namespace host
