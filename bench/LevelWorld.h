// The real game, set up for the benchmarks that build on it: every component registered, a data
// directory of its own under the system's temporary folder, the main scene loaded and the first
// level started (five frames before the start, five after). The battle and the robot benchmarks
// add their fighters and walkers to it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/scene/AssetLibrary.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

class LevelWorld {
public:
    // `name` names the data directory: mechline-<name>-bench-<pid>, removed with the world.
    // `progress` is the level Play starts, counted from 1 (the first tutorial; 3 is Level_01).
    explicit LevelWorld(const std::string& name, int progress = 1);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    void Frames(int n);

    host::World world;

private:
    std::filesystem::path dir_;
    std::unique_ptr<host::AssetLibrary> assets_;
};

}  // namespace bench
