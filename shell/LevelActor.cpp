/*
 * Forwards the end of a level to its manager as a message.
 */
#include "shell/LevelActor.h"

namespace Vantoro::Actors {

void LevelActor::FinishLevel(bool isSuccess, float uiDelay) {
    Push("FinishLevel", isSuccess, uiDelay);
}

}  // namespace Vantoro::Actors
