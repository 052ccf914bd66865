// Reads a whole regular file, but never more than a cap: a huge file is refused after `maxBytes`
// instead of filling memory, and a named pipe or a device at once, without waiting on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class TextFile {
public:
    enum class Status { Ok, Unreadable, TooLarge, NotRegular };
    // The file's bytes in `out` when Ok; `out` is left empty otherwise.
    static Status Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);
    // "cannot read the file" / "the file is larger than 16 MiB" / "not a regular file (...)".
    static std::string Describe(Status status, std::size_t maxBytes);
};

}  // namespace host
