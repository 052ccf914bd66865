/*
 * Listens for FinishLevel on the level manager; the handler destroys the whole game object, not
 * just this component.
 */
#include "game/production/ItemControllerActor.h"
#include "shell/ShellEvents.h"

using Vantoro::Managers::LevelManager;

void ItemControllerActor::MB_Listen(bool status) {
    if (status) On<&ItemControllerActor::DestroyMe>(LevelManager::Instance, ShellEvents::FinishLevel);
}

void ItemControllerActor::DestroyMe(const host::Args&) {
    Destroy(gameObject());
}
