#include "host/storage/SettingsStore.h"

#include "host/core/WallClock.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "host/core/Log.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/DataSync.h"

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
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == 0 || std::memcmp(header, "SQLite format 3", sizeof header) == 0;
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
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // SQLite reports failures

    std::string reason = "no file name";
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
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    // Immutable: no locks and no shared-memory file, which a read-only folder cannot hold.
    sqlite3* db = nullptr;
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr);
    std::map<std::string, std::string, std::less<>> loaded;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            loaded.insert_or_assign(ColumnText(select, 0), ColumnText(select, 1));
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return false;
    values_ = std::move(loaded);
    readOnly_ = true;
    return true;
}

void SettingsStore::Close() {
    Disconnect();
}

void SettingsStore::Disconnect() {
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
