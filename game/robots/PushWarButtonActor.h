// A simple push button for war: when the last robot of the war queue has arrived it sends every
// robot standing ready to war at once while its cap goes down, turns green and rises. Nothing in
// the game presses it; Triggered() is its entry point for the scene.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"
#include "host/scene/Material.h"

class PushWarButtonActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    host::MaterialRef red;
    host::MaterialRef green;
    bool isBusy = false;

    void Triggered();

    MECH_FIELDS(PushWarButtonActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>,
                MECH_FIELD(red), MECH_FIELD(green), MECH_FIELD(isBusy))
};
