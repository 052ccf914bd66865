// The text resource GameBase/gameBaseConfig through the resource reader and its parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/Sandbox.h"
#include "shell/GameBaseConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    fuzz::Sandbox::Write(box.assets() / "resources" / "GameBase" / "gameBaseConfig.json", data, size);
    std::string error;
    (void)Config::GameBaseConfig::Load(&error);
    return 0;
}
