// Reads the current framebuffer back and writes it as a PNG file.
#pragma once

#include <filesystem>

namespace host {

class Screenshot {
public:
    // Writes `width` x `height` pixels of the current read buffer; false (logged) on failure.
    static bool WritePng(const std::filesystem::path& file, int width, int height);
    // A fresh file name in the data directory's screenshots/ folder.
    static std::filesystem::path NextDefaultPath();
};

}  // namespace host
