// A simple push button for the polygon: pressed, it turns green, rises, turns red again and sends
// the first robot of the polygon queue to a shooting position. Nothing in the game presses it;
// Triggered() is its entry point for the scene.
#pragma once

#include "framework/Actor.h"
#include "game/robots/QueueManager.h"
#include "host/scene/Material.h"

class PushPolygonButtonActor : public Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager> {
public:
    host::MaterialRef red;
    host::MaterialRef green;
    bool isBusy = false;

    void Triggered();

    MECH_FIELDS(PushPolygonButtonActor, Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>,
                MECH_FIELD(red), MECH_FIELD(green), MECH_FIELD(isBusy))

private:
    // The press's steps: the cap turns green and rises, then turns red and the robot first in the
    // polygon queue is sent.
    void Release();
    void SendFirstRobot();
};
