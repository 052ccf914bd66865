/*
 * Load turns a resource name into file contents: it checks the written path, looks for a regular
 * file below the assets folder, checks where its links lead, then reads it with a size cap.
 * AssetsDir picks that folder anew on each call from the environment, but searches near the
 * executable only once per process.
 */
#include "host/storage/TextResources.h"

#include <cstdlib>
#include <system_error>

#include "host/core/Log.h"
#include "host/core/TextFile.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// On failure the path is empty, which FindAssetsNear answers with "not found".
fs::path ExeDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Judges the text alone, so "a/../b" is refused even though it would stay inside.
bool StaysInside(const fs::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

fs::path TextResources::FindAssetsNear(const fs::path& exeDir) {
    if (exeDir.empty()) return {};
    for (const fs::path& candidate :
         {exeDir / "assets", exeDir / ".." / "assets", exeDir / ".." / ".." / "assets",
          exeDir / ".." / "share" / "mechline" / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return {};
}

fs::path TextResources::AssetsDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("MECHLINE_ASSETS"); env && *env) return env;
    static const fs::path nearExe = FindAssetsNear(ExeDir());  // the executable does not move
    if (!nearExe.empty()) return nearExe;
    return fs::path(MECHLINE_SOURCE_DIR) / "assets";
}

std::optional<std::string> TextResources::Load(std::string_view resourcePath) {
    const fs::path relative(resourcePath);
    if (!StaysInside(relative)) {
        Log::Warning("refused resource path \"" + std::string(resourcePath) +
                     "\": it must be relative and stay inside resources/");
        return std::nullopt;
    }
    const fs::path base = AssetsDir() / "resources" / relative;
    for (const char* extension : {"", ".json", ".txt"}) {
        const fs::path file = base.string() + extension;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // The limit is the whole assets folder, so a link from resources/ to a neighbouring assets
        // folder passes. A refusal ends the search without trying the next extension.
        if (!SafeFile::ResolvesInside(AssetsDir(), file)) {
            Log::Warning("refused resource " + file.string() +
                         ": it leads out of the assets folder through a symbolic link");
            return std::nullopt;
        }
        // 16 * 1,048,576 = 16,777,216 bytes.
        constexpr std::size_t kMaxBytes = 16u << 20;
        std::string text;
        if (TextFile::Status status = TextFile::Read(file, kMaxBytes, text); status != TextFile::Status::Ok) {
            Log::Warning("cannot read resource " + file.string() + ": " +
                         TextFile::Describe(status, kMaxBytes));
            return std::nullopt;
        }
        return text;
    }
    return std::nullopt;
}

}  // namespace host
