/*
 * Reads a whole file into a string under a size limit, and writes text to a file below a base
 * folder. WriteInside walks the relative path one folder at a time, opening each from the
 * descriptor of the one before and refusing symbolic links below the base. Folders must already
 * exist; only the last part is created. Read reports failure by its Status, WriteInside by false
 * and a text in error.
 */
#include "host/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace host {

TextFile::Status TextFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
    out.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return Status::Unreadable;  // opens, but reads nothing
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Unreadable;
    char chunk[1 << 16];
    while (in) {
        // The last read usually comes up short and sets the fail bit, which ends the loop; gcount
        // still tells how many bytes to keep.
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked before appending, so out never exceeds the limit. A file of exactly maxBytes is
        // accepted.
        if (out.size() + got > maxBytes) {
            out.clear();
            out.shrink_to_fit();
            return Status::TooLarge;
        }
        out.append(chunk, got);
    }
    // Reaching the end sets eof and fail, so only bad marks a real read error.
    if (in.bad()) {
        out.clear();
        return Status::Unreadable;
    }
    return Status::Ok;
}

std::string TextFile::Describe(Status status, std::size_t maxBytes) {
    switch (status) {
        case Status::Ok:
            return "read";
        case Status::TooLarge:
            // Whole multiples read better in MiB: 2097152 leaves no remainder and is shown as 2
            // MiB, while 1500 is shown in bytes.
            if (maxBytes % (1u << 20) == 0)
                return "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            return "the file is larger than " + std::to_string(maxBytes) + " bytes";
        case Status::Unreadable:
            break;
    }
    return "cannot read the file";
}

namespace {
// Closes a descriptor however the function ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

bool TextFile::WriteInside(const std::filesystem::path& base, const std::filesystem::path& relative,
                           std::string_view text, std::string& error) {
    std::vector<std::string> parts;
    for (const auto& part : relative) parts.push_back(part.string());
    if (relative.empty() || relative.has_root_path() || parts.empty()) {
        error = "not a relative path";
        return false;
    }
    Fd dir;
    dir.fd = ::open(base.empty() ? "." : base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string walked;
    // Stops before the last part, which is the file's own name.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        walked += (walked.empty() ? "" : "/") + parts[i];
        if (parts[i] == "..") {
            error = "it leaves the folder";
            return false;
        }
        Fd next;
        next.fd = ::openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next.fd < 0) {
            // Saved at once, because fstatat below may overwrite errno.
            const int e = errno;
            struct stat st {};
            const bool link =
                ::fstatat(dir.fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            error = walked + (link ? " is a symbolic link" : std::string(": ") + std::strerror(e));
            return false;
        }
        // After the swap, next holds the parent folder and closes it at the end of the iteration.
        std::swap(dir.fd, next.fd);
    }
    const std::string& name = parts.back();
    // Non-blocking, so a named pipe without a reader fails instead of hanging.
    Fd file;
    file.fd = ::openat(dir.fd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        error =
            errno == ELOOP ? relative.string() + " is a symbolic link" : std::string(std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the result holds for the very file
    // written below.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = relative.string() + " is not a plain file";
        return false;
    }
    // Emptied only after the check, which is why the open has no O_TRUNC.
    if (::ftruncate(file.fd, 0) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(file.fd, text.data() + done, text.size() - done);
        // A signal came before any byte was written, so the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went out, the next starts at byte 4 with 6
        // left.
        done += static_cast<size_t>(n);
    }
    // Closed by hand because some write errors surface only here, and the destructor ignores them.
    // Setting fd to -1 keeps the destructor from closing the number twice.
    if (::close(file.fd) != 0) {
        file.fd = -1;
        error = std::strerror(errno);
        return false;
    }
    file.fd = -1;
    return true;
}

}  // namespace host
