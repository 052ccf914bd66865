// The program's world for one fuzz input, made as the program makes it (app::Runner): a world
// with input, the sandbox's assets and a console. The stored settings are emptied first, so
// nothing one input saved changes how the next one runs.
#pragma once

#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/Console.h"

namespace fuzz {

class GameWorld {
public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Runs `count` frames of a 60th of a second; stops early once the world asks to quit.
    void Frames(int count);

    host::World world;
    host::Input input{world};
    host::AssetLibrary assets{world};
    host::Console console{world, &input, &assets};
};

}  // namespace fuzz
