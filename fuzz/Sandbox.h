// A fuzz target's own place on disk, made once per process: a copy of the game's assets folder
// (so an input's references to other assets resolve), a data directory and a working directory
// where an input's relative paths land. The copy may leave out the levels' scenery, for targets
// whose every input builds levels. Nothing an input writes reaches the source tree or a player's files,
// and the log is silenced so that only the fuzzer's own report reaches stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

class Sandbox {
public:
    enum class Content {
        Full,  // the assets as they are
        // The level templates (templates/levels/) without their scenery: objects without
        // children that only show a mesh, collide or emit particles and whose name no file
        // mentions. Every reference still resolves and every game component is there, but a
        // level builds several times faster under the sanitizers.
        BareLevels,
    };

    // The process's sandbox. The first call makes it, with `content` (call it from
    // LLVMFuzzerInitialize); later calls return that one.
    static Sandbox& Get(Content content = Content::Full);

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
    explicit Sandbox(Content content);
    ~Sandbox();

    std::filesystem::path root_, assets_, data_, work_;
};

}  // namespace fuzz
