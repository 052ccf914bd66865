/*
 * Mirrors isEmpty into the shared GymPosList on each tick: a freed position joins once, at the
 * back, and a claimed one is erased, so changing the flag is enough.
 */
#include "game/robots/GymPosActor.h"

#include <algorithm>

using Game::Managers::GymManager;

void GymPosActor::MB_Init() {
    // A reserved barbell position keeps what the scene gave it.
    if (gameObject().name().find("R_BarbellPos") == std::string::npos) isEmpty = true;
}

void GymPosActor::MB_Tick() {
    GymManager* gym = GymManager::Instance.Get();
    if (!gym) return;
    auto& list = gym->GymPosList;
    const host::Ref<host::GameObject> self = gameObject().ref();
    auto at = std::find(list.begin(), list.end(), self);
    if (isEmpty && at == list.end()) list.push_back(self);
    if (!isEmpty && at != list.end()) list.erase(at);
}
