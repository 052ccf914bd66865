// Reads a whole file, but never more than a cap: a huge or endless file (a device, a pipe that
// never ends) is refused after `maxBytes` instead of filling memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class TextFile {
public:
    enum class Status { Ok, Unreadable, TooLarge };
    // The file's bytes in `out` when Ok; `out` is left empty otherwise.
    static Status Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);
    // "cannot read the file" / "the file is larger than 16 MiB".
    static std::string Describe(Status status, std::size_t maxBytes);

    // Writes `text` to `relative` below the directory `base` without following a symbolic link
    // in any part of `relative` (every folder must exist; the file is created or replaced and
    // must be a plain file). False with the reason in `error` otherwise.
    static bool WriteInside(const std::filesystem::path& base, const std::filesystem::path& relative,
                            std::string_view text, std::string& error);
};

}  // namespace host
