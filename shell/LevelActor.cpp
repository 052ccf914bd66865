#include "shell/LevelActor.h"

#include "host/storage/SettingsStore.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Actors {

void LevelActor::FinishLevel(bool isSuccess, float uiDelay) {
    // A win changes the progress record in two handlers (the won level's name, then the level):
    // stored together, so that no kill in between leaves one without the other.
    host::SettingsStore::Transaction save;
    Push(ShellEvents::FinishLevel, isSuccess, uiDelay);
}

}  // namespace Vantoro::Actors
