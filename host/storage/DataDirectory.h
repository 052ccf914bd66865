// Where this player's files live (settings.db, analytics, Logs/, screenshots/): --data-dir, else
// $MECHLINE_DATA_DIR, else $XDG_DATA_HOME/mechline, else ~/.local/share/mechline.
#pragma once

#include <filesystem>
#include <string_view>

namespace host {

class DataDirectory {
public:
    // From the command line (--data-dir DIR); wins over the environment.
    static void SetOverride(std::filesystem::path dir);
    static void ClearOverride();

    // The directory the rules above choose, without touching the disk.
    static std::filesystem::path Resolve();
    // Resolve(), created with its missing parents (0700). When that fails an error is logged (once
    // per path) and the path is returned anyway, so callers fail on their own writes.
    static std::filesystem::path Path();
    // A subfolder such as "Logs" or "screenshots", created like Path(). A symbolic link or a file
    // in its place is refused (logged like a failure), so writes there fail.
    static std::filesystem::path Sub(std::string_view name);
};

}  // namespace host
