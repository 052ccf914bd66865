/*
 * Answers its kind's creation event by placing a copy of the template at the spawn point, reaching
 * the kind's list and counter through member pointers.
 */
#include "game/production/PartSpawnActor.h"

#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/core/World.h"

using Game::Managers::GameManagerPlus;

void PartSpawnActor::MB_Listen(bool status) {
    if (status) On<&PartSpawnActor::OnCreate>(Line::Instance, kind_.createEvent);
}

void PartSpawnActor::OnCreate(const host::Args&) {
    Line* line = Line::Instance.Get();
    const host::GameObject* point = spawnPoint.Get();
    const host::GameObject* original = part.Get();
    if (!line || !point || !original || (line->*kind_.parts).size() >= Line::kFullLine) return;
    const host::Vec3 at = point->transform().position();
    // A part without a counter goes under the level root and is not listed here; a counted one
    // gets list entry and count together.
    if (!kind_.count) {
        host::Instantiate(*original, at, kind_.rotation, GameManagerPlus::CurrentLevelRoot());
        return;
    }
    host::GameObject& made = host::Instantiate(*original, at, kind_.rotation);
    (line->*kind_.parts).push_back(made.ref());
    ++(line->*kind_.count);
}
