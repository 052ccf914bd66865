#include "host/storage/SettingsStore.h"

#include "host/core/WallClock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "host/core/Log.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/DataSync.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
    return host::LocalTimeString("%Y%m%d-%H%M%S");
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool Taken(const fs::path& aside) {
    if (Exists(aside)) return true;
    for (const char* companion : kCompanions)
        if (Exists(aside.string() + companion)) return true;
    return false;
}

// Renames file and its journals to <file>.corrupt-<time>[-n], never replacing anything. The
// journals must go too: left behind, SQLite would replay them into the fresh database.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& reason) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path aside = base;
    for (int n = 1; Taken(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        if (!ec && Exists(from)) fs::rename(from, aside.string() + companion, ec);
    }
    if (ec) {
        reason = ec.message();
        return std::nullopt;
    }
    return aside;
}

// SQLite opens, and on closing deletes, the journals beside any file it is given, so a file
// without SQLite's header is turned away before SQLite sees it. Missing and empty files pass.
bool HasSqliteHeader(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    char header[16] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
        const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    return got == 0 || std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

// The file or one of its journals refused by SafeFile's rules (a link, a pipe), with the reason.
bool Refused(const fs::path& file, std::string& reason) {
    if (SafeFile::Inspect(file, reason) == SafeFile::Kind::Refused) return true;
    for (const char* companion : kCompanions)
        if (SafeFile::Inspect(file.string() + companion, reason) == SafeFile::Kind::Refused) return true;
    return false;
}

// A private folder that removes itself and what it holds.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "mechline-settings-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

using Values = std::map<std::string, std::string, std::less<>>;

// Every row of the settings table of an open database.
int ReadAll(sqlite3* db, Values& out) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            out.insert_or_assign(
                key ? std::string(key, size_t(sqlite3_column_bytes(select, 0))) : std::string(),
                value ? std::string(value, size_t(sqlite3_column_bytes(select, 1))) : std::string());
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    return rc;
}

// A path as the path part of an SQLite file: URI, every byte that could end or bend it escaped.
std::string UriPath(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Empty views may carry a null pointer, which SQLite would store as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

SettingsStore::~SettingsStore() {
    Disconnect();
}

SettingsStore& SettingsStore::Shared() {
    static SettingsStore store;
    return store;
}

bool SettingsStore::OpenShared() {
    return Shared().Open(DataDirectory::Path() / "settings.db");
}

bool SettingsStore::OpenShared(const fs::path& file) {
    return Shared().Open(file);
}

bool SettingsStore::Open(const fs::path& file) {
    Disconnect();
    readOnly_ = false;
    path_ = file;
    values_.clear();
    std::error_code ec;
    std::string reason = "no file name";
    if (!file.empty() && Refused(file, reason)) {
        Log::Error("cannot use stored settings " + file.string() + ": " + reason +
                   "; settings are kept in memory for this session only");
        return false;
    }
    if (!file.empty() && !fs::exists(fs::symlink_status(file, ec))) {
        // Made here rather than by SQLite, so that it is private and never made through a link;
        // a failure is SQLite's to report.
        std::string ignored;
        SafeFile made = SafeFile::Open(file, {.mode = SafeFile::Mode::Append, .makeFolders = true}, ignored);
        made.Close(ignored);
    }

    OpenResult result = file.empty() ? OpenResult::Unusable : TryOpen(file, reason);
    if (result == OpenResult::NotSettings) {
        values_.clear();
        const std::string what = "it is not a readable settings database (" + reason + ")";
        if (auto aside = MoveAside(file, reason)) {
            Log::Warning("stored settings " + file.string() + ": " + what + "; moved it to " +
                         aside->string() + " and started with fresh settings");
            result = TryOpen(file, reason);
        } else {
            reason = what + " and it could not be moved aside: " + reason;
        }
    }
    if (result == OpenResult::Unusable && fs::is_regular_file(file, ec)) {
        std::string readReason;
        if (ReadOnly(file, readReason)) {
            Log::Warning("stored settings " + file.string() + " can be read but not written (" + reason +
                         "); progress is shown, but changes will not be kept after this session");
            return false;
        }
    }
    if (result != OpenResult::Ok) {
        Log::Error("cannot use stored settings " + file.string() + ": " + reason +
                   "; settings are kept in memory for this session only");
        return false;
    }
    return true;
}

SettingsStore::OpenResult SettingsStore::TryOpen(const fs::path& file, std::string& reason) {
    // schema: a failure that means the file holds something other than our table.
    auto fail = [&](int rc, bool schema) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Disconnect();
        const int primary = rc & 0xff;
        const bool notSettings =
            primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (schema && primary == SQLITE_ERROR);
        return notSettings ? OpenResult::NotSettings : OpenResult::Unusable;
    };

    if (!HasSqliteHeader(file)) {
        reason = "no SQLite header";
        return OpenResult::NotSettings;
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);  // another running copy of the game may be writing

    // Nothing is written before the file is known to be ours, so a file moved aside keeps its bytes.
    // A truncated file can open cleanly and only fail on the pages it lost.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
        return fail(rc, false);
    rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc, false);
    if (verdict != "ok") {
        Disconnect();
        reason = "integrity check: " + verdict;
        return OpenResult::NotSettings;
    }

    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    // Preparing these checks the table's shape: the upsert needs `key` to be unique.
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    if ((rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &delete_, nullptr)) !=
        SQLITE_OK)
        return fail(rc, true);

    sqlite3_stmt* select = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr)) != SQLITE_OK)
        return fail(rc, true);
    std::map<std::string, std::string, std::less<>> loaded;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        loaded.insert_or_assign(ColumnText(select, 0), ColumnText(select, 1));
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, false);
    values_ = std::move(loaded);  // kept for the session even if the file turns out read-only
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, false);
    return OpenResult::Ok;
}

bool SettingsStore::ReadOnly(const fs::path& file, std::string& reason) {
    if (!HasSqliteHeader(file)) return false;
    Values loaded;
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    if (fs::file_size(wal, ec) > 0 && !ec) {
        // The last run's latest writes may be in the log alone, which an immutable open skips and a
        // plain open cannot read without making the shared-memory file. A private copy can.
        ScratchDir scratch;
        const fs::path copy = scratch.path / "settings.db";
        bool copied = !scratch.path.empty();
        if (copied) copied = fs::copy_file(file, copy, ec) && !ec;
        if (copied) copied = fs::copy_file(wal, copy.string() + "-wal", ec) && !ec;
        for (const fs::path& made : {copy, fs::path(copy.string() + "-wal")})
            if (copied) fs::permissions(made, fs::perms::owner_read | fs::perms::owner_write, ec);
        sqlite3* db = nullptr;
        int rc = SQLITE_CANTOPEN;
        if (copied)
            rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) rc = ReadAll(db, loaded);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            values_ = std::move(loaded);
            readOnly_ = true;
            return true;
        }
        loaded.clear();
        Log::Warning("stored settings " + file.string() + ": cannot read its log " + wal.string() +
                     "; the progress shown may be older than the last session's");
    }
    // Immutable: no locks and no shared-memory file, which a read-only folder cannot hold.
    sqlite3* db = nullptr;
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc == SQLITE_OK) rc = ReadAll(db, loaded);
    if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return false;
    values_ = std::move(loaded);
    readOnly_ = true;
    return true;
}

void SettingsStore::Close() {
    Disconnect();
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) {
    if (store_.depth_++ > 0 || !store_.db_) return;
    if (sqlite3_exec(store_.db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) store_.began_ = store_.db_;
}

SettingsStore::Transaction::~Transaction() {
    if (--store_.depth_ > 0) return;
    sqlite3* db = std::exchange(store_.began_, nullptr);
    if (!db || db != store_.db_) return;  // a failed write closed the file meanwhile
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    Log::Error("cannot write stored settings " + store_.path_.string() + ": " + sqlite3_errmsg(db) +
               "; settings are kept in memory for this session only");
    store_.Disconnect();
}

void SettingsStore::Disconnect() {
    began_ = nullptr;
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
    upsert_ = delete_ = nullptr;
    db_ = nullptr;
}

// A failed write leaves the session in memory, so the file keeps the last state fully written.
void SettingsStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const std::string reason = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        DataSync::Written();
        return;
    }
    Log::Error("cannot write stored settings " + path_.string() + ": " + reason +
               "; settings are kept in memory for this session only");
    Disconnect();
}

std::optional<std::string> SettingsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

bool SettingsStore::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::Set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    if (!db_) return;
    BindText(upsert_, 1, key);
    BindText(upsert_, 2, value);
    Run(upsert_);
}

void SettingsStore::Remove(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!db_) return;
    BindText(delete_, 1, key);
    Run(delete_);
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

}  // namespace host
