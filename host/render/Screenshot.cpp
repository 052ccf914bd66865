/*
 * Reads the drawn frame back from OpenGL and stores it as a PNG, encoding it in memory before the
 * file is opened. NextDefaultPath supplies a name for callers that have none.
 */
#include "host/render/Screenshot.h"

#include <stb_image_write.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/render/Gl.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SafeFile.h"

namespace host {

// Needs a current GL context, and must be called before the buffers are swapped.
bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // RGBA is the one format every GL (and WebGL 2) reads back; the file keeps RGB.
    const size_t count = size_t(width) * size_t(height);
    std::vector<unsigned char> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Drops alpha in place. Pixel 1 moves from bytes 4-6 to 3-5; the target never runs ahead of
    // the source, so no unread byte is overwritten.
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    pixels.resize(count * 3);
    stbi_flip_vertically_on_write(1);  // GL rows run bottom-up
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string error = "cannot encode the image";
    SafeFile out;
    // The steps stop at the first failure, and `error` then holds the reason; the text set above
    // stands for a failed encoding.
    if (!stbi_write_png_to_func(append, &png, width, height, 3, pixels.data(), width * 3) ||
        !(out = SafeFile::Open(file, {.makeFolders = true}, error)).isOpen() || !out.Write(png, error) ||
        !out.Close(error)) {
        Log::Error("screenshot: could not write " + file.string() + ": " + error);
        return false;
    }
    Log::Info("screenshot: " + file.string());
    return true;
}

std::filesystem::path Screenshot::NextDefaultPath() {
    std::filesystem::path dir = DataDirectory::Sub("screenshots");
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Two pictures within one second share a stamp, so the second gets "-1", the next "-2". The
    // name is only checked, not reserved.
    for (int i = 0;; ++i) {
        std::string name = "mechline-";
        name += stamp;
        if (i) {
            name += '-';
            name += std::to_string(i);
        }
        name += ".png";
        std::filesystem::path p = dir / name;
        if (!std::filesystem::exists(p)) return p;
    }
}

}  // namespace host
