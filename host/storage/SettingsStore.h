// The player's stored settings (key -> string) in settings.db, mirrored in memory so the game
// keeps its values for the session even when the file cannot be read or written.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The one store the game uses. It holds values in memory only until OpenShared().
    static SettingsStore& Shared();
    // Opens Shared() on settings.db in the data directory, or on the given file.
    static bool OpenShared();
    static bool OpenShared(const std::filesystem::path& file);

    // Makes the writes done while it lives one transaction, committed when the outermost one ends:
    // the file then holds all of them or none, however the program stops.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store = Shared());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        SettingsStore& store_;
    };

    // Loads the file's values, replacing those in memory. The file and its journals are looked at
    // without following links (SafeFile): a link or a named pipe in their place is refused, and
    // the store works in memory. A missing file is made private (0600). A file that is not a settings
    // database is moved aside (settings.db.corrupt-<time>) and a fresh one started. A file that can be read
    // but not written (a read-only folder or medium, another user's folder) is read as it is, with the writes
    // still in its log (read from a private copy): its values are there, a warning says once that changes
    // will not be kept, readOnly() is true and false is returned. When the file cannot be used at all, an
    // error is logged, false is returned and the store works in memory.
    bool Open(const std::filesystem::path& file);
    // Stops writing to the file; the values stay readable in memory.
    void Close();
    // True while writes reach the file.
    bool persistent() const { return db_ != nullptr; }
    // True when Open() could only read the file.
    bool readOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }

    std::optional<std::string> Get(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool Has(std::string_view key) const;
    // Committed to the file when it returns (when the store is persistent).
    void Set(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    // Sorted.
    std::vector<std::string> Keys() const;

private:
    enum class OpenResult { Ok, NotSettings, Unusable };

    OpenResult TryOpen(const std::filesystem::path& file, std::string& reason);
    // Reads the values of a file that cannot be written; the file is never changed.
    bool ReadOnly(const std::filesystem::path& file, std::string& reason);
    void Disconnect();
    // Steps a write; on failure logs once and goes on in memory only.
    void Run(sqlite3_stmt* statement);

    std::filesystem::path path_;
    std::map<std::string, std::string, std::less<>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool readOnly_ = false;
    int depth_ = 0;             // Transactions alive
    sqlite3* began_ = nullptr;  // the connection the open transaction was begun on
};

}  // namespace host
