/*
 * Opens files for writing, and makes folders, while refusing symbolic links below a base folder.
 * Split chooses the base and the part below it; Walk goes down that part folder by folder and
 * leaves the last folder open with one name still to look up, which OpenInside and Inspect then
 * do. Each step starts from a folder already held open, so renaming a parent meanwhile does not
 * change where the next step looks. PlainlyInside and ResolvesInside work on paths alone and only
 * answer whether an existing file lies under a root.
 */
#include "host/storage/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "host/storage/DataDirectory.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor however the function ends.
struct Fd {
    // -1 stands for no descriptor.
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Hands the descriptor to the caller; the destructor then finds -1 and closes nothing.
    int release() { return std::exchange(fd, -1); }
};

std::string Errno(int e) {
    return std::strerror(e);
}

// `file` as a folder to start from and the part below it that must hold no link: below the data
// directory, the data directory and the rest; elsewhere, the file's folder and its name.
void Split(const fs::path& file, fs::path& base, fs::path& relative) {
    std::error_code ec;
    // Normalised by text, without following links: /a/data/x/../y becomes /a/data/y.
    const fs::path whole = fs::absolute(file, ec).lexically_normal();
    const fs::path data = fs::absolute(DataDirectory::Resolve(), ec).lexically_normal();
    if (!ec && !data.empty()) {
        auto w = whole.begin();
        auto d = data.begin();
        // Compares whole parts, not characters, so /a/data2 is not taken to be below /a/data. For
        // /a/data/Logs/b.txt it stops at Logs, and the rest becomes Logs/b.txt.
        for (; d != data.end() && w != whole.end() && *d == *w; ++d, ++w) {
        }
        if (d != data.end() && d->empty()) ++d;  // a trailing separator
        if (d == data.end() && w != whole.end()) {
            fs::path rest;
            for (; w != whole.end(); ++w) rest /= *w;
            if (!rest.empty() && rest.filename() != "") {
                base = data;
                relative = rest;
                return;
            }
        }
    }
    // Here only the last name is checked for a link, as Walk lets the base itself be reached
    // through links.
    base = file.has_parent_path() ? file.parent_path() : fs::path(".");
    relative = file.filename();
}

// A folder to look in and the name left to open there. The folder descriptor is open when true.
struct Place {
    Fd dir;
    std::string name;
    fs::path shown;              // the file as messages name it
    bool missingFolder = false;  // the walk stopped at a folder that does not exist
};

bool Walk(const fs::path& base, const fs::path& relative, bool makeFolders, Place& place,
          std::string& error) {
    std::vector<std::string> parts;
    for (const auto& part : relative)
        if (!part.empty() && part != ".") parts.push_back(part.string());
    if (relative.empty() || relative.has_root_path() || parts.empty()) {
        error = relative.string() + " is not a relative path";
        return false;
    }
    // Opened without O_NOFOLLOW: the ban on links starts below this folder.
    const fs::path start = base.empty() ? fs::path(".") : base;
    place.dir.fd = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place.dir.fd < 0 && errno == ENOENT && makeFolders) {
        std::error_code ec;
        fs::create_directories(start, ec);
        place.dir.fd = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (place.dir.fd < 0) {
        place.missingFolder = errno == ENOENT;
        error = start.string() + ": " + Errno(errno);
        return false;
    }
    fs::path walked = base;
    // Leaves out the last part: for Logs/a/b.txt it opens Logs, then a, and b.txt becomes the
    // name.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        walked /= parts[i];
        // O_NOFOLLOW does not stop "..", which would climb out of the base, so it is refused by
        // name.
        if (parts[i] == "..") {
            error = (base / relative).string() + " leaves the folder " + start.string();
            return false;
        }
        Fd next;
        next.fd = ::openat(place.dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next.fd < 0 && errno == ENOENT && makeFolders) {
            // EEXIST means the folder appeared since the open above. Opening it again with the
            // same flags still refuses a link.
            if (::mkdirat(place.dir.fd, parts[i].c_str(), 0700) == 0 || errno == EEXIST)
                next.fd =
                    ::openat(place.dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next.fd < 0) {
            // Kept before fstatat can overwrite it. The lookup that follows only picks the message
            // and tells a missing folder from a blocked one.
            const int e = errno;
            struct stat st {};
            const bool there = ::fstatat(place.dir.fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (there && S_ISLNK(st.st_mode))
                error = walked.string() + " is a symbolic link, not a folder";
            else if (there && !S_ISDIR(st.st_mode))
                error = walked.string() + " is not a folder";
            else
                error = walked.string() + ": " + Errno(e);
            place.missingFolder = !there && e == ENOENT;
            return false;
        }
        // next now holds the parent folder and closes it at the end of this round.
        std::swap(place.dir.fd, next.fd);
    }
    // The loop does not look at the last part, so it is checked here.
    if (parts.back() == "..") {
        error = (base / relative).string() + " leaves the folder " + start.string();
        return false;
    }
    place.name = parts.back();
    place.shown = walked / place.name;
    return true;
}

}  // namespace

SafeFile::~SafeFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so only one object closes the descriptor.
SafeFile::SafeFile(SafeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

SafeFile SafeFile::Open(const fs::path& file, const Options& options, std::string& error) {
    fs::path base, relative;
    Split(file, base, relative);
    return OpenInside(base, relative, options, error);
}

SafeFile SafeFile::OpenInside(const fs::path& base, const fs::path& relative, const Options& options,
                              std::string& error) {
    // Stays closed until the end, so a failure on the way returns a file whose isOpen() is false.
    SafeFile out;
    Place place;
    if (!Walk(base, relative, options.makeFolders, place, error)) return out;
    // Non-blocking, so a named pipe fails or is seen for what it is instead of waiting for a reader.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // With O_APPEND each write lands at the current end of the file, even when another writer has
    // added to it.
    if (options.mode == Mode::Append) flags |= O_APPEND;
    Fd fd;
    fd.fd = ::openat(place.dir.fd, place.name.c_str(), flags, options.permissions);
    if (fd.fd < 0) {
        // A link fails to open because of O_NOFOLLOW, and a pipe without a reader because of
        // O_NONBLOCK. The second lookup names that cause instead of the bare system error.
        const int e = errno;
        struct stat st {};
        const bool there = ::fstatat(place.dir.fd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && S_ISLNK(st.st_mode))
            error = place.shown.string() + " is a symbolic link, not a regular file";
        else if (there && !S_ISREG(st.st_mode))
            error = place.shown.string() + " is not a regular file";
        else
            error = place.shown.string() + ": " + Errno(e);
        return out;
    }
    struct stat st {};
    // A pipe that has a reader opens without an error, so the type is checked again on the
    // descriptor itself.
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = place.shown.string() + " is not a regular file";
        return out;
    }
    // Non-blocking mode was wanted only for the open; Write expects ordinary blocking writes.
    const int now = ::fcntl(fd.fd, F_GETFL);
    if (now >= 0) ::fcntl(fd.fd, F_SETFL, now & ~O_NONBLOCK);
    // Emptied only now rather than with O_TRUNC in the open, so the type check comes first.
    if (options.mode == Mode::Replace && ::ftruncate(fd.fd, 0) != 0) {
        error = place.shown.string() + ": " + Errno(errno);
        return out;
    }
    out.fd_ = fd.release();
    out.path_ = place.shown;
    return out;
}

bool SafeFile::WriteInside(const fs::path& base, const fs::path& relative, std::string_view text,
                           const Options& options, std::string& error) {
    SafeFile file = OpenInside(base, relative, options, error);
    // Stops at the first step that fails, whose message stays in error; the destructor closes the
    // file if Write failed.
    return file.isOpen() && file.Write(text, error) && file.Close(error);
}

SafeFile::Kind SafeFile::Inspect(const fs::path& file, std::string& error) {
    fs::path base, relative;
    Split(file, base, relative);
    Place place;
    // Passes false for makeFolders, so looking creates nothing.
    if (!Walk(base, relative, false, place, error)) {
        // A folder that does not exist yet holds no file; anything else in the way is refused.
        if (!place.missingFolder) return Kind::Refused;
        error.clear();
        return Kind::Missing;
    }
    struct stat st {};
    if (::fstatat(place.dir.fd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return Kind::Missing;
        error = place.shown.string() + ": " + Errno(errno);
        return Kind::Refused;
    }
    if (S_ISLNK(st.st_mode)) {
        error = place.shown.string() + " is a symbolic link, not a regular file";
        return Kind::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = place.shown.string() + " is not a regular file";
        return Kind::Refused;
    }
    return Kind::Regular;
}

bool SafeFile::MakeFolders(const fs::path& base, const fs::path& relative, std::string& error) {
    // Walking to a name below the folder makes and checks every part of the folder itself.
    Place place;
    // For "Logs" this walks "Logs/x": Logs is made and opened, while x is only a name and is not
    // created.
    return Walk(base, relative / "x", true, place, error);
}

bool SafeFile::PlainlyInside(const fs::path& root, const fs::path& file) {
    // False here means only that the quick look cannot tell; ResolvesInside then resolves both
    // paths.
    if (root.empty() || root != root.lexically_normal() || file != file.lexically_normal()) return false;
    const fs::path rel = file.lexically_relative(root);
    // For root /a, the file /b gives ../b and /a itself gives "."; neither is below the root.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return false;
    fs::path at = root;
    std::error_code ec;
    for (const fs::path& part : rel) {
        at /= part;
        // Looks at the entry itself, not at what a link points to; a missing part gives false as
        // well.
        const fs::file_status status = fs::symlink_status(at, ec);
        if (ec || !fs::exists(status) || fs::is_symlink(status)) return false;
    }
    return true;
}

bool SafeFile::ResolvesInside(const fs::path& root, const fs::path& file) {
    // Most asset paths contain no link: a look at each part below the root settles them without
    // resolving every part of both paths (costly where each look goes through JavaScript).
    if (PlainlyInside(root, file)) return true;
    std::error_code ec;
    // canonical follows links and needs the path to exist, so a missing root or file gives false.
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return false;
    const fs::path realFile = fs::canonical(file, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    auto f = realFile.begin();
    // Each part of the root must match, so /a/data2 is not inside /a/data; the root itself counts
    // as inside.
    for (; r != realRoot.end(); ++r, ++f)
        if (f == realFile.end() || *r != *f) return false;
    return true;
}

bool SafeFile::Write(std::string_view text, std::string& error) {
    if (fd_ < 0) {
        error = path_.string() + " is not open";
        return false;
    }
    // A write may take only part of the text: if 6 of 10 bytes went out, the next one starts at
    // byte 6.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so it is reported as a full disk.
            error = path_.string() + ": " + Errno(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SafeFile::Close(std::string& error) {
    // Closing a file that is not open succeeds, so a second call does no harm.
    if (fd_ < 0) return true;
    // fd_ is cleared before the result is known, so the destructor does not close the same number
    // again after a failure, when it may belong to another file.
    const int rc = ::close(std::exchange(fd_, -1));
    if (rc != 0) {
        error = path_.string() + ": " + Errno(errno);
        return false;
    }
    return true;
}

}  // namespace host
