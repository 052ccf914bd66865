// Opens the files the game writes without following symbolic links and without blocking on a
// named pipe: the one place every writer (settings, analytics, logs, screenshots, reports, state
// dumps) gets its file from.
//
// Below the data directory nothing may be a link: each folder on the way must be a real folder
// and the file a regular file (or missing, then it is made). Elsewhere (a path the user names,
// such as `--report FILE`) the folder is taken as given and only the file itself must not be a
// link or anything but a regular file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class SafeFile {
public:
    enum class Mode { Replace, Append };
    struct Options {
        Mode mode = Mode::Replace;
        // For a new file; the game's own files are private.
        mode_t permissions = 0600;
        // Make missing folders on the way (0700 below the data directory).
        bool makeFolders = false;
    };
    // What is at a path, looked at without following a link in it.
    enum class Kind { Missing, Regular, Refused };

    SafeFile() = default;
    ~SafeFile();
    SafeFile(SafeFile&& other) noexcept;
    SafeFile& operator=(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Opens `file` for writing by the rules above; a closed SafeFile with the reason in `error`
    // (naming the file or folder at fault) otherwise.
    static SafeFile Open(const std::filesystem::path& file, const Options& options, std::string& error);
    // Opens `relative` below the folder `base`, no part of `relative` being a link or "..".
    static SafeFile OpenInside(const std::filesystem::path& base, const std::filesystem::path& relative,
                               const Options& options, std::string& error);
    // The whole of `text` as the file's new content.
    static bool WriteInside(const std::filesystem::path& base, const std::filesystem::path& relative,
                            std::string_view text, const Options& options, std::string& error);

    // Looks at `file` by the rules of Open() without making or changing anything, for files that
    // another library opens (SQLite). Refused, with the reason, for a link on the way or a file
    // that is not a regular file.
    static Kind Inspect(const std::filesystem::path& file, std::string& error);
    // Makes the folder `relative` below `base` (0700 each), every part a real folder.
    static bool MakeFolders(const std::filesystem::path& base, const std::filesystem::path& relative,
                            std::string& error);
    // Whether `file`, with every link resolved, lies inside `root` (links resolved too).
    static bool ResolvesInside(const std::filesystem::path& root, const std::filesystem::path& file);
    // Whether `file` is written as a path below `root` whose every part below the root exists and
    // is no symbolic link: then it lies inside wherever the root leads, and its path relative to
    // the root is the written one. Both must be written plainly (no "." or "..", which the system
    // resolves after following a link). False says nothing: ResolvesInside decides.
    static bool PlainlyInside(const std::filesystem::path& root, const std::filesystem::path& file);

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Writes all of `text`; false with the reason otherwise.
    bool Write(std::string_view text, std::string& error);
    // Closes, reporting a failure the close shows (a full disk on some file systems).
    bool Close(std::string& error);

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace host
