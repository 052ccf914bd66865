#include "shell/LevelActor.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Actors {

void LevelActor::FinishLevel(bool isSuccess, float uiDelay) {
    Push(ShellEvents::FinishLevel, isSuccess, uiDelay);
}

}  // namespace Vantoro::Actors
