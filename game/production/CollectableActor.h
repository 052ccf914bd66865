// Marks a collectable item of the level; it only registers with the level manager.
#pragma once

#include "framework/Actor.h"
#include "shell/LevelManager.h"

class CollectableActor : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    MECH_FIELDS(CollectableActor, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>)
};
