#include "host/storage/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "host/core/Log.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& Override() {
    static std::optional<fs::path> dir;
    return dir;
}

// An unset and an empty variable mean the same.
std::optional<fs::path> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

// Falls back from HOME to the user's password entry, then to the current folder.
fs::path HomeDir() {
    if (auto home = Env("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Logs the first failure for each path only, as Path() and Sub() are asked for often.
void Report(const fs::path& dir, const std::string& reason) {
    static std::set<fs::path> failed;
    if (failed.insert(dir).second) Log::Error("cannot create data directory " + dir.string() + ": " + reason);
}

// Creates dir and its missing parents, each private to the player (0700).
void Create(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return;
    fs::path made;
    for (const fs::path& part : dir) {
        made /= part;
        if (part.empty() || fs::is_directory(made, ec)) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            Report(dir, made.string() + ": " + std::strerror(errno));
            return;
        }
    }
    if (!fs::is_directory(dir, ec)) Report(dir, "a file is in the way");
}

}  // namespace

void DataDirectory::SetOverride(fs::path dir) {
    Override() = std::move(dir);
}

void DataDirectory::ClearOverride() {
    Override().reset();
}

fs::path DataDirectory::Resolve() {
    // An override set to an empty path counts as none.
    if (Override() && !Override()->empty()) return *Override();
    if (auto dir = Env("MECHLINE_DATA_DIR")) return *dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "mechline";
    return HomeDir() / ".local" / "share" / "mechline";
}

fs::path DataDirectory::Path() {
    fs::path dir = Resolve();
    Create(dir);
    return dir;
}

fs::path DataDirectory::Sub(std::string_view name) {
    const fs::path base = Path();
    std::string error;
    if (!SafeFile::MakeFolders(base, name, error)) Report(base / name, error);
    return base / name;
}

}  // namespace host
