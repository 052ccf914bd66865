/*
 * Turns the progress record into a built level, and a won level into an entry of that record.
 * GameStatus_Init on GameManager's bus picks an asset, builds it and announces it;
 * GameStatus_Restart destroys the built object, so a restart has to come between two inits or the
 * older object stays in the world. FinishLevel arrives on this manager's own bus, from the
 * LevelActor or the debug methods. levelData, levelObject_ and levelActor carry the current level
 * between these handlers.
 */
#include "shell/LevelManager.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/gfx/RenderSettings.h"
#include "host/input/Input.h"
#include "shell/GameData.h"
#include "shell/GameManager.h"
#include "shell/LevelActor.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Managers {

const host::FieldTable& LevelManager::Fields() {
    static const host::FieldTable table = host::FieldTable::Of<LevelManager, ManagerFramework::ManagerBase>(
        {MECH_FIELD(tutorialLevels), MECH_FIELD(orderedLevels), MECH_FIELD(randomLevels),
         MECH_FIELD(levelData), MECH_FIELD(levelActor)});
    return table;
}

void LevelManager::MB_Listen(bool status) {
    if (!status) return;
    On<&LevelManager::FinishLevel>(this, ShellEvents::FinishLevel);
    On<&LevelManager::GameStatus_Init>(GameManager::Instance, ShellEvents::GameStatus_Init);
    On<&LevelManager::GameStatus_Restart>(GameManager::Instance, ShellEvents::GameStatus_Restart);
}

void LevelManager::MB_Tick() {
    host::Input* input = host::Input::Current();
    if (!input) return;
    if (input->GetKeyDown("F6")) Debug_LevelComplete();
    if (input->GetKeyDown("F7")) Debug_LevelFailed();
}

// A fresh generator for each call makes the pick depend on index and count alone, so a retried
// level comes out the same as long as the progress and the excluded names have not changed. count
// must be above 0.
int32_t LevelManager::RandomPick(int32_t index, int32_t count) {
    host::Random generator(static_cast<uint64_t>(static_cast<uint32_t>(index)));
    return generator.Range(0, count);
}

std::vector<Helpers::LevelRef> LevelManager::FilterRandomizedLevelList(
    const std::vector<Helpers::LevelRef>& list, const std::vector<std::string>& excludeNames) {
    std::vector<Helpers::LevelRef> out;
    for (const Helpers::LevelRef& level : list) {
        if (!level) continue;
        if (std::find(excludeNames.begin(), excludeNames.end(), level->name) == excludeNames.end())
            out.push_back(level);
    }
    return out;
}

// Walks the lists as one sequence. With 2 tutorial and 3 ordered levels, index 1 gives
// tutorialLevels[1] and index 4 gives orderedLevels[2]; from index 5 on the random levels take
// over. A negative index counts as 0.
Helpers::LevelRef LevelManager::LoadLevelData(int32_t index,
                                              const std::vector<std::string>* previousLevelNames) {
    const int32_t tutorials = static_cast<int32_t>(tutorialLevels.size());
    const int32_t ordered = static_cast<int32_t>(orderedLevels.size());
    if (index < 0) index = 0;
    if (index < tutorials) return tutorialLevels[index];
    if (index < tutorials + ordered) return orderedLevels[index - tutorials];
    if (!randomLevels.empty()) {
        std::vector<Helpers::LevelRef> candidates =
            previousLevelNames ? FilterRandomizedLevelList(randomLevels, *previousLevelNames) : randomLevels;
        // Only a stored list longer than the usual bound can exclude every level; then any will do.
        if (candidates.empty()) candidates = randomLevels;
        return candidates[RandomPick(index, static_cast<int32_t>(candidates.size()))];
    }
    // Without random levels the ordered ones repeat and the tutorials do not: with 2 tutorials and
    // 3 ordered levels, index 5 gives (5 - 2) % 3 = 0, the first ordered level again.
    if (ordered > 0) return orderedLevels[(index - tutorials) % ordered];
    return {};
}

void LevelManager::GameStatus_Init(const host::Args& args) {
    const auto* record = host::Arg(args, 0).AsPlain<Entities::GameData>();
    if (!record) return;
    levelData = LoadLevelData(record->LevelsWon(), &record->LastLevels);
    if (!levelData) {
        host::Log::Error(kNoLevelError);
        return;
    }
    host::GameObject* built = levelData->InitializeLevel();
    if (!built) {
        host::Log::Error("Level '" + levelData->name + "' has no template (prefab_Level); nothing was built");
        return;
    }
    // Kept before the LevelActor is looked up, so that a restart can destroy the object even when
    // its root has no such component.
    levelObject_ = built->ref();
    levelActor = built->GetComponent<Actors::LevelActor>();
    if (Actors::LevelActor* actor = levelActor.Get()) {
        actor->InitLevel();
    } else {
        host::Log::Error("Level '" + levelData->name + "': the template's root has no LevelActor");
    }
    ApplyFog(*levelData);
    // Sent last, so subscribers find the level initialised and its fog applied. A level without a
    // template returns earlier and is never announced.
    Publish(ShellEvents::InitLevel, static_cast<const Helpers::Level*>(levelData.get()));
}

// Writes only what the level's fog uses: with fog off, mode and colour keep their earlier values,
// and a linear fog leaves the density as it was.
void LevelManager::ApplyFog(const Helpers::Level& level) {
    host::RenderSettings& settings = host::RenderSettings::Current();
    settings.fog = level.useFog;
    if (!level.useFog) return;
    const Models::FogSettings& fog = level.fogSettings;
    settings.fogMode = fog.fogMode;
    settings.fogColor = fog.fogColor;
    switch (fog.fogMode) {
        case host::FogMode::Linear:
            settings.fogStartDistance = fog.fogStartDistance;
            settings.fogEndDistance = fog.fogEndDistance;
            break;
        case host::FogMode::Exponential:
        case host::FogMode::ExponentialSquared:
            settings.fogDensity = fog.fogDensity;
            break;
    }
}

// levelData stays set until the next init replaces it; only the built object and its actor are
// dropped.
void LevelManager::GameStatus_Restart(const host::Args&) {
    if (host::GameObject* built = levelObject_.Get()) host::World::Current().Destroy(*built);
    levelObject_ = nullptr;
    levelActor = nullptr;
}

// Records the name only while the game is not yet over, so for one finish this handler has to run
// before GameManager changes its status. A lost level leaves the record alone.
void LevelManager::FinishLevel(const host::Args& args) {
    if (!host::Arg(args, 0).AsBool()) return;
    GameManager* game = GameManager::Instance.Get();
    // A level that has already ended (a second finish) is not won again.
    if (!game || !game->gameData() || game->IsGameOver() || !levelData) return;
    const std::vector<Helpers::LevelRef>* list = !randomLevels.empty()    ? &randomLevels
                                                 : !orderedLevels.empty() ? &orderedLevels
                                                                          : nullptr;
    if (!list) return;
    // The bound is two below the list's size: with 5 random levels it is 3, so excluding 3 names
    // still leaves 2 to choose from.
    game->gameData()->UpdateLastLevelName(static_cast<int32_t>(list->size()) - 2, levelData->name);
}

void LevelManager::Debug_LevelComplete() {
    host::SettingsStore::Transaction save;  // as LevelActor::FinishLevel
    Publish(ShellEvents::FinishLevel, true);
}

void LevelManager::Debug_LevelFailed() {
    Publish(ShellEvents::FinishLevel, false);
}

}  // namespace Vantoro::Managers
