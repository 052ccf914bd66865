/*
 * Chooses the data folder by precedence and creates it on demand. Path and Sub both go through
 * Resolve on each call, so a changed override or environment variable takes effect at once.
 */
#include "host/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "host/core/Log.h"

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

// Creates dir; logs the first failure for each path only, as Path() is asked for often.
void Create(const fs::path& dir) {
    static std::set<fs::path> failed;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The second test catches a path that exists but is not a folder.
    if (!ec && fs::is_directory(dir, ec)) return;
    // insert reports false for a path already in the set, which silences repeats.
    if (!failed.insert(dir).second) return;
    Log::Error("cannot create data directory " + dir.string() + ": " +
               (ec ? ec.message() : std::string("a file is in the way")));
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
    // name must be relative, because joining an absolute path discards the left side.
    fs::path dir = Resolve() / name;
    Create(dir);
    return dir;
}

}  // namespace host
