// A fuzz target's own place on disk, made once per process: a copy of the game's assets folder
// (so an input's references to other assets resolve), a data directory and a working directory
// where an input's relative paths land. Nothing an input writes reaches the source tree or a player's files,
// and the log is silenced so that only the fuzzer's own report reaches stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

class Sandbox {
public:
    // The process's sandbox; the first call makes it (call it from LLVMFuzzerInitialize).
    static Sandbox& Get();

    const std::filesystem::path& assets() const { return assets_; }
    const std::filesystem::path& data() const { return data_; }
    const std::filesystem::path& work() const { return work_; }

    // Writes `bytes` to `file`, replacing what was there.
    static void Write(const std::filesystem::path& file, const uint8_t* bytes, size_t size);
    // Removes everything inside `dir`, keeping the directory.
    static void Clear(const std::filesystem::path& dir);

    // The working directory is work() while alive (the fuzzer's own paths stay relative to the
    // directory it started in); what the input wrote there is removed at the end.
    class InWork {
    public:
        InWork();
        ~InWork();
        InWork(const InWork&) = delete;
        InWork& operator=(const InWork&) = delete;

    private:
        std::filesystem::path previous_;
    };

private:
    Sandbox();
    ~Sandbox();

    std::filesystem::path root_, assets_, data_, work_;
};

}  // namespace fuzz
