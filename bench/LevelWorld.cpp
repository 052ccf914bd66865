/*
 * Brings a world up to a running level in a fixed order: data directory, component registration,
 * saved progress, scene, then the start call between two short runs of frames. The progress is
 * stored before the scene loads, so the game's first frames already find it.
 */
#include "bench/LevelWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/Registration.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SettingsStore.h"
#include "shell/GameManager.h"

namespace bench {

LevelWorld::LevelWorld(const std::string& name, int progress) {
    dir_ = std::filesystem::temp_directory_path() /
           ("mechline-" + name + "-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    host::DataDirectory::SetOverride(dir_);
    // A function-local static, so registration runs once per process however many worlds the
    // benchmarks build.
    static const bool registered = [] {
        app::RegisterAllComponents();
        return true;
    }();
    (void)registered;
    // The game's progress: the level that Play starts (1 is the first tutorial).
    host::SettingsStore::Shared().Set("__ENTITY(GameData)#default",
                                      "{\"Level\":" + std::to_string(progress) + ",\"LastLevels\":[]}");
    // The source tree's assets, or another tree's (to compare two versions of the content).
    const char* other = std::getenv("MECHLINE_ASSETS");
    // An empty MECHLINE_ASSETS counts as unset.
    const std::filesystem::path assets = other && *other
                                             ? std::filesystem::path(other)
                                             : std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets";
    assets_ = std::make_unique<host::AssetLibrary>(world, assets);
    assets_->LoadScene(assets / "scenes" / "main.json");
    Frames(5);
    // Without a manager instance the start is skipped silently.
    if (auto* game = Vantoro::Managers::GameManager::Instance.Get()) game->GameStatus_Start();
    Frames(5);
}

LevelWorld::~LevelWorld() {
    // The library was built on world, which is destroyed only after this body.
    assets_.reset();
    std::filesystem::remove_all(dir_);
}

void LevelWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
}

}  // namespace bench
