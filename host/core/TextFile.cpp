/*
 * Opens the path, checks the open descriptor's type, then appends blocks of up to 64 KiB to the
 * caller's string until end of file, an error or the cap. The outcome is a Status, which Describe
 * turns into words; it needs the same maxBytes to name the limit.
 */
#include "host/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

TextFile::Status TextFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
    out.clear();
    // Non-blocking, so a named pipe without a writer is refused instead of waiting for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Status::Unreadable;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asking the descriptor, not the path, ensures that the file checked is the one read.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Status::Unreadable;
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? Status::Unreadable : Status::NotRegular;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.clear();
            return Status::Unreadable;
        }
        if (got == 0) return Status::Ok;
        // Checked before appending, so `out` never exceeds the cap: with maxBytes 10, a 10-byte
        // file is Ok and an 11-byte one TooLarge.
        if (out.size() + static_cast<std::size_t>(got) > maxBytes) {
            out.clear();
            out.shrink_to_fit();
            return Status::TooLarge;
        }
        out.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string TextFile::Describe(Status status, std::size_t maxBytes) {
    switch (status) {
        case Status::Ok:
            return "read";
        case Status::TooLarge:
            // Whole mebibytes read better: 16777216 gives "16 MiB", 1000 gives "1000 bytes".
            if (maxBytes % (1u << 20) == 0)
                return "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            return "the file is larger than " + std::to_string(maxBytes) + " bytes";
        case Status::NotRegular:
            return "not a regular file (a named pipe or a device)";
        case Status::Unreadable:
            break;
    }
    return "cannot read the file";
}

}  // namespace host
