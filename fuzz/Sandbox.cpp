#include "fuzz/Sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "app/Registration.h"
#include "host/core/Log.h"
#include "host/storage/TextResources.h"

namespace fuzz {

namespace fs = std::filesystem;

Sandbox& Sandbox::Get() {
    static Sandbox sandbox;
    return sandbox;
}

Sandbox::Sandbox() {
    const fs::path source = host::TextResources::AssetsDir();
    std::string pattern = (fs::temp_directory_path() / "mechline-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mechline fuzz: cannot make a temporary directory");
        std::abort();
    }
    root_ = pattern;
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    work_ = root_ / "work";
    std::error_code ec;
    fs::copy(source, assets_, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "mechline fuzz: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
        std::abort();
    }
    fs::create_directories(data_);
    fs::create_directories(work_);
    ::setenv("MECHLINE_ASSETS", assets_.c_str(), 1);
    ::setenv("MECHLINE_DATA_DIR", data_.c_str(), 1);
    ::unsetenv("MECHLINE_LOG");
    host::Log::SetSink([](host::LogType, std::string_view) {});
    app::RegisterAllComponents();
}

Sandbox::~Sandbox() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void Sandbox::Write(const fs::path& file, const uint8_t* bytes, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "mechline fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

void Sandbox::Clear(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rm;
        fs::remove_all(it->path(), rm);
    }
}

Sandbox::InWork::InWork() : previous_(fs::current_path()) {
    fs::current_path(Get().work());
}

Sandbox::InWork::~InWork() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    Clear(Get().work());
}

}  // namespace fuzz
