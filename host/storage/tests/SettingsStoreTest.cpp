/*
 * Runs SettingsStore against real SQLite files in a temporary folder and checks what it commits,
 * what it holds only in memory, and how it treats damaged, read-only or planted files. The fixture
 * gives each test a new folder and database path. Results are judged from outside the store as
 * well: by a second store, a raw SQLite connection, file bytes or captured log lines. Scopes
 * matter here, because leaving one closes a store or restores permissions before the next step
 * looks at the disk. Two tests fork a child that kills itself, to leave the files as a sudden
 * death would.
 */
#include "host/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <future>
#include <map>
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
    // sqlite3_open creates a missing database, which the table and view cases in kBadFiles rely
    // on. The check is EXPECT because gtest's fatal assertions cannot be used in a constructor.
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    // A failed sqlite3_open can still leave a handle that needs closing, and closing null does
    // nothing, so no check is needed.
    ~RawDb() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Used on a temporary, as in RawDb(f).Exec(...), the connection closes at the end of that
    // statement, so the file is no longer open here when a store opens it. A failed assertion
    // leaves only Exec, and the caller carries on.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The first column of the first row, or "<none>".
    std::string Scalar(const char* sql, std::string_view bound = {}, bool bind = false) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        // A separate flag decides whether to bind, because an empty key is a real key in these
        // tests and an empty view could not tell the two apart.
        if (bind) sqlite3_bind_text64(st, 1, bound.data(), bound.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        std::string out = "<none>";
        // The length comes from SQLite rather than from a terminator, so a value with a NUL inside
        // is compared whole: "before\0after" gives 12 bytes, not 6.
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
    // Directory order is unspecified, so callers may index the result only when it holds one file;
    // otherwise they compare contents without regard to order.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Journals moved along with a database carry its new name plus a suffix. Skipping them
        // makes the count one per database moved.
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// The names <file>.corrupt-<local time> a file moved aside would take in each of the next
// `seconds` seconds, starting with this one.
std::vector<std::string> AsideNamesFromNow(const fs::path& file, int seconds) {
    std::vector<std::string> names;
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < seconds; ++i) {
        // Adding to the time before converting it lets the calendar roll over correctly: from
        // 23:59:58, the third name is 000000 on the next day.
        const std::time_t at = now + i;
        std::tm local{};
        localtime_r(&at, &local);
        // The format yields 15 characters for a four-digit year (8 for the date, a dash, 6 for the
        // time), so the buffer has room to spare.
        char text[32];
        const size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
        names.push_back(file.string() + ".corrupt-" + std::string(text, n));
    }
    return names;
}

// gtest builds a new fixture for each test, so the folder is created before the test body and
// removed after it.
class StorageSettings : public ::testing::Test {
protected:
    // Must stay above file: members are initialized in declaration order, and file is built from
    // dir.
    TempDir dir;
    fs::path file = dir / "settings.db";
};

// The keys must stay distinct, since a repeated key would replace the earlier value and fail its
// comparison. The last value needs the s suffix: as a plain literal it would end at the NUL and
// store only "before".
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

// Compares the same pairs three ways: through a second store, through plain SQL, and through a
// store opened after both stores have closed.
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
    // WAL mode is recorded in the database file, so a connection that never set it still reports
    // it.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    reader.Close();
    writer.Close();

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    // Keys() is expected in byte order, which is how the set sorts: the empty key first, then the
    // one starting with a quote mark, then "__ENTITY...", then the lower-case names.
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
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        store.Set("volume", "1");
        store.Set("volume", "0.5");
        store.Set("gone", "x");
        store.Remove("gone");
        // Removing a key that was never stored must do no harm; the list of keys below would show
        // a stray entry.
        store.Remove("never there");
        EXPECT_EQ(store.Get("volume"), "0.5");
        EXPECT_FALSE(store.Has("gone"));
        EXPECT_EQ(store.Get("gone"), std::nullopt);
        EXPECT_EQ(store.GetString("gone", "dflt"), "dflt");
    }
    // The first store was destroyed at the end of its scope, so these values can only come from
    // the file.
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
    // Set after Close changes the memory copy alone: this store returns "late", while the file
    // opened below holds just "saved".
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
    // Called with a path in an existing, empty folder. It must leave a finished file there with
    // nothing still holding it open.
    std::function<void(const fs::path&)> make;
};

// The store is destroyed on return, so Truncate never cuts a file that is still open here. Values
// are 200 copies of a letter that repeats after 26 rows: key0 and key26 both hold 'a'.
void MakeValidStore(const fs::path& file, int rows) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < rows; ++i) store.Set("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// keep is a fraction of the size, rounded down to whole bytes. The content is read completely
// first, because opening the file for writing empties it.
void Truncate(const fs::path& file, double keep) {
    const std::string bytes = TempDir::Read(file);
    TempDir::Write(file, bytes.substr(0, static_cast<size_t>(bytes.size() * keep)));
}

// The first five cases are damaged or are not databases. The last three are valid SQLite files
// whose settings table or view has the wrong shape, so a check that the file merely opens as a
// database would let them through.
const BadFile kBadFiles[] = {
    {"garbage",
     [](const fs::path& f) { TempDir::Write(f, "this is not a database at all, just some words\n"); }},
    {"garbage longer than a header", [](const fs::path& f) { TempDir::Write(f, std::string(8192, '\x5a')); }},
    {"SQLite header, then garbage",
     [](const fs::path& f) {
         // The explicit length keeps the NUL that ends SQLite's 16-byte signature: 15 visible
         // characters plus that byte.
         TempDir::Write(f, std::string("SQLite format 3\0", 16) + std::string(5000, 'q'));
     }},
    {"truncated to a half",
     [](const fs::path& f) {
         // 300 rows of 200 characters are 60,000 bytes of values alone, so the database spans many
         // pages and half of it is lost, not just unused space.
         MakeValidStore(f, 300);
         Truncate(f, 0.5);
     }},
    {"truncated inside the header",
     [](const fs::path& f) {
         MakeValidStore(f, 300);
         // SQLite's header is 100 bytes long. A file of 65,536 bytes, for example, keeps 65, which
         // ends inside it.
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
        // A folder per case keeps the count of files moved aside at one; in a shared folder the
        // copies from earlier cases would add up.
        TempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        bad.make(f);
        // Has to be read before Open, which moves the file away and puts a new database at the
        // same path.
        const std::string original = TempDir::Read(f);

        LogCapture log;
        SettingsStore store;
        EXPECT_TRUE(store.Open(f));
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.Keys().empty());
        // Recovery is reported as a single warning, not an error, because the store ends up usable
        // and persistent.
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        EXPECT_TRUE(log.Contains(f.string()));

        const std::vector<fs::path> aside = AsideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Equal bytes also show that probing the bad file wrote nothing to it. Comparing inside
        // EXPECT_TRUE keeps a failure from printing both files.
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
    // The journals must follow their database: left behind, they would sit beside a new database
    // they do not belong to.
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
    // Five seconds of names are occupied so that a clock tick between here and Open does not hand
    // the store a free one.
    for (const std::string& name : AsideNamesFromNow(file, 5)) {
        if (fs::exists(name)) continue;  // the first copy, made within this second
        TempDir::Write(name, "taken: " + name);
        taken.push_back(name);
    }
    // Without at least one occupied name the second move would meet no collision and prove
    // nothing.
    ASSERT_FALSE(taken.empty());
    TempDir::Write(file, second);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
    }
    // A multiset ignores directory order but still counts duplicates. If the first copy was made
    // within the current second, four names were filled and six files are expected; otherwise five
    // were filled and seven are expected.
    std::multiset<std::string> contents;
    for (const auto& f : AsideFiles(dir.path())) contents.insert(TempDir::Read(f));
    std::multiset<std::string> expected{first, second};
    for (const fs::path& f : taken) expected.insert("taken: " + f.string());
    EXPECT_EQ(contents, expected);
    EXPECT_EQ(TempDir::Read(firstAside), first);
    for (const fs::path& f : taken) EXPECT_EQ(TempDir::Read(f), "taken: " + f.string());
}

TEST_F(StorageSettings, UnusableLocationLogsOneErrorAndKeepsValuesInMemory) {
    TempDir::Write(dir / "plain-file", "x");
    fs::create_directories(dir / "a-directory");
    // Three ways to fail: a parent that is a regular file, a directory where the database should
    // be, and an empty path.
    const fs::path cases[] = {dir / "plain-file" / "settings.db", dir / "a-directory", ""};
    for (const fs::path& where : cases) {
        SCOPED_TRACE(where.string());
        LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.Open(where));
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains("cannot use stored settings " + where.string()));

        // The store must behave normally in memory after a failed Open: "a" is replaced, "b" is
        // removed, and the error count checked below stays at one despite four more changes.
        store.Set("a", "1");
        store.Set("b", "2");
        store.Set("a", "3");
        store.Remove("b");
        EXPECT_EQ(store.Get("a"), "3");
        EXPECT_FALSE(store.Has("b"));
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"a"});
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
    // Whatever was in the way is left as it was: the plain file is not replaced by a folder, and
    // nothing is created in the directory.
    EXPECT_TRUE(fs::is_regular_file(dir / "plain-file"));
    EXPECT_TRUE(fs::is_empty(dir / "a-directory"));
}

// The folder and the file lose write permission for this test; root is checked as another
// user, as it writes anywhere.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const fs::path& dir, const fs::path& file) : dir_(dir), file_(file) {
        fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The execute bits stay set because without them the files inside could not be reached by
        // name, even for reading.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // Comes after the permission changes, which the other user could not make. setfsuid
        // changes only the identity used for file access, and only on the calling thread, so the
        // store has to be opened on this thread.
        if (::geteuid() == 0) ::setfsuid(65534);
    }
    ~ReadOnlyFolder() {
        // The effective user is still root here, since only the file-system identity was switched.
        // It has to be switched back before the permissions can be restored, and the folder must
        // be writable again for TempDir to delete it.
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
        // Declared first so that it is destroyed last: the store closes while the folder is still
        // read-only, and that close is covered by the byte comparison below.
        ReadOnlyFolder readOnly(dir.path(), file);
        LogCapture log;
        SettingsStore store;
        // Open returns false although the values can be read: the result says whether changes will
        // be kept, and readOnly() tells this case from a store with no usable file.
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(store.readOnly());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.Get("gold"), "250");
        EXPECT_EQ(store.Get("__ENTITY(GameData)#default"), R"({"Level":3,"LastLevels":[]})");
        store.Set("gold", "300");
        store.Remove("__ENTITY(GameData)#default");
        EXPECT_EQ(store.Get("gold"), "300");
        // Counts lines of every type, after a Set and a Remove, so neither change may add a
        // message of its own.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("changes will not be kept"));
        // A file that cannot be written is not a damaged one and must not be moved aside.
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
    EXPECT_EQ(TempDir::Read(file), before);
    SettingsStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_FALSE(again.readOnly());
    EXPECT_EQ(again.Get("gold"), "250");
}

TEST_F(StorageSettings, WriteFailureLogsOnceAndTheSessionGoesOnInMemory) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    store.Set("kept", "1");
    // Dropping the table from another connection makes the open store's next write fail while its
    // memory copy stays intact.
    RawDb(file).Exec("DROP TABLE settings");

    LogCapture log;
    // Only the first failure is logged. From then on the store is no longer persistent, yet both
    // sets and the removal still show in memory.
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
    // Cleared before the path is checked, so the shared store must have kept the path it was
    // opened with rather than look it up again.
    DataDirectory::ClearOverride();
    EXPECT_EQ(SettingsStore::Shared().path(), dir / "data" / "settings.db");
    SettingsStore::Shared().Set("shared", "yes");

    SettingsStore other;
    ASSERT_TRUE(other.Open(dir / "data" / "settings.db"));
    EXPECT_EQ(other.Get("shared"), "yes");

    // Opening the shared store on another file must drop the values loaded from the previous one.
    EXPECT_TRUE(SettingsStore::OpenShared(file));
    EXPECT_FALSE(SettingsStore::Shared().Has("shared"));
    // The shared store outlives this test, so it is closed before the fixture deletes the folder
    // that holds its file.
    SettingsStore::Shared().Close();
}

// A link or a pipe planted as the database or one of its journals: refused, nothing written
// through it, the session goes on in memory as with an unwritable folder.
TEST_F(StorageSettings, LinksAndPipesInPlaceOfTheFilesAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        // Called with the database path, where nothing exists yet, and an empty folder that serves
        // as the target of links.
        std::function<void(const fs::path& file, const fs::path& elsewhere)> plant;
        std::string named;  // the file the message names, relative to the folder
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"link to an empty file",
         [](auto& f, auto& o) {
             TempDir::Write(o / "empty", "");
             fs::create_symlink(o / "empty", f);
         },
         "settings.db", "is a symbolic link"},
        {"link to another database",
         [](auto& f, auto& o) {
             fs::create_directories(o);
             RawDb(o / "other.db").Exec("CREATE TABLE mine(x)");
             fs::create_symlink(o / "other.db", f);
         },
         "settings.db", "is a symbolic link"},
        {"link to nothing", [](auto& f, auto& o) { fs::create_symlink(o / "made.db", f); }, "settings.db",
         "is a symbolic link"},
        {"link as the log",
         [](auto& f, auto& o) {
             TempDir::Write(o / "wal", "");
             fs::create_symlink(o / "wal", f.string() + "-wal");
         },
         "settings.db-wal", "is a symbolic link"},
        {"link as the rollback journal",
         [](auto& f, auto& o) {
             fs::create_directories(o);
             fs::create_symlink(o / "j", f.string() + "-journal");
         },
         "settings.db-journal", "is a symbolic link"},
        {"named pipe", [](auto& f, auto&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "settings.db",
         "is not a regular file"},
    };
    const fs::path elsewhere = dir / "elsewhere";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder between cases. remove_all deletes a symbolic link itself, not what it
        // points to.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        fs::create_directories(elsewhere);
        c.plant(file, elsewhere);
        std::map<fs::path, std::string> before;
        for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
            if (entry.is_regular_file()) before[entry.path()] = TempDir::Read(entry.path());

        LogCapture log;
        SettingsStore store;
        auto opened = std::async(std::launch::async, [&] { return store.Open(file); });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "open blocked";
        EXPECT_FALSE(opened.get());
        EXPECT_FALSE(store.persistent());
        // Refusal differs from read-only mode: nothing is loaded from the planted file.
        EXPECT_FALSE(store.readOnly());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        // The message names the database first and then the offending file, so for a linked log it
        // reads "...settings.db: ...settings.db-wal is a symbolic link".
        EXPECT_TRUE(log.Contains("cannot use stored settings " + file.string() + ": " +
                                 (dir / c.named).string() + " " + c.reason));
        store.Set("gold", "5");
        EXPECT_EQ(store.Get("gold"), "5");

        std::map<fs::path, std::string> after;
        for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
            if (entry.is_regular_file()) after[entry.path()] = TempDir::Read(entry.path());
        // Comparing whole maps also catches new files: writing through the dangling link would add
        // made.db, which is absent from before.
        EXPECT_EQ(after, before);
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
}

TEST_F(StorageSettings, ANewStoreIsPrivateToThePlayer) {
    // With the mask at zero, the modes seen below are the ones the files were created with; a
    // stricter mask could hide a mode that is too open.
    const mode_t old = ::umask(0);
    SettingsStore store;
    const bool opened = store.Open(dir / "fresh" / "settings.db");
    ::umask(old);
    // Checked only after the mask is restored. The mask belongs to the whole process, and an
    // assertion that returned earlier would leave it at zero for later tests.
    ASSERT_TRUE(opened);
    store.Set("gold", "1");
    struct stat st {};
    // Checked while the store is open, because SQLite normally deletes the log and shared-memory
    // files when the last connection closes.
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
        ASSERT_EQ(::stat((dir / "fresh" / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(StorageSettings, ATransactionCommitsAllItsWritesAtOnce) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    store.Set("Level", "1");
    {
        SettingsStore::Transaction outer(store);
        store.Set("LastLevels", "won");
        {
            // The end of the inner transaction must not commit. The reader below still sees Level
            // as "1" although inner is already gone, so the writes wait for outer.
            SettingsStore::Transaction inner(store);
            store.Set("Level", "2");
        }
        // Another reader still sees the state before the change.
        RawDb reader(file);
        EXPECT_EQ(reader.Scalar("SELECT value FROM settings WHERE key = 'Level'"), "1");
        EXPECT_EQ(reader.Scalar("SELECT value FROM settings WHERE key = 'LastLevels'"), "<none>");
    }
    // Both writes become visible together once outer has gone out of scope.
    RawDb reader(file);
    EXPECT_EQ(reader.Scalar("SELECT value FROM settings WHERE key = 'Level'"), "2");
    EXPECT_EQ(reader.Scalar("SELECT value FROM settings WHERE key = 'LastLevels'"), "won");
}

TEST_F(StorageSettings, AKillInsideATransactionKeepsNoneOfItsWrites) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        store.Set("Level", "1");
    }
    // The store above is closed before the fork, since an SQLite connection must not be carried
    // into a child process; the child opens its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store;
        // _exit skips the test runner's cleanup in the child. A normal exit here also makes the
        // WIFSIGNALED check in the parent fail, so a child that could not open the file is
        // noticed.
        if (!store.Open(file)) ::_exit(3);
        // SIGKILL runs no destructors, so this transaction is neither committed nor rolled back by
        // the program; the next Open has to find the earlier state.
        SettingsStore::Transaction change(store);
        store.Set("LastLevels", "won");
        ::kill(::getpid(), SIGKILL);  // between the two writes
        store.Set("Level", "2");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Get("Level"), "1");
    EXPECT_FALSE(store.Has("LastLevels"));
}

// The last run was killed with its latest writes in the log alone, and the folder is read-only
// now: those writes are shown, and the files are left as they were.
TEST_F(StorageSettings, ReadOnlyFolderShowsWritesThatAreOnlyInTheLog) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        store.Set("progress", "1");
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store;
        if (!store.Open(file)) ::_exit(3);
        // Written outside a transaction, so it is committed before the kill, unlike the write in
        // the previous test.
        store.Set("progress", "4");
        ::kill(::getpid(), SIGKILL);  // no checkpoint, no clean close
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const fs::path wal = file.string() + "-wal";
    // Confirms the setup: the killed child left a log with content, which is where the newest
    // value is.
    ASSERT_GT(fs::file_size(wal), 0u);
    // Without this index a reader would normally have to build it again, which a read-only folder
    // does not allow.
    fs::remove(file.string() + "-shm");
    // ReadOnlyFolder changes only the folder and the database file, so the log has to lose its
    // write permission here.
    fs::permissions(wal, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = TempDir::Read(file) + TempDir::Read(wal);
    {
        ReadOnlyFolder readOnly(dir.path(), file);
        LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(store.readOnly());
        // "4" proves the log was read; the value saved by the earlier clean close was "1".
        EXPECT_EQ(store.Get("progress"), "4");
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("changes will not be kept"));
    }
    EXPECT_EQ(TempDir::Read(file) + TempDir::Read(wal), before);
    // Reading the log must not leave a new index file behind either.
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
}

}  // namespace
}  // namespace host
