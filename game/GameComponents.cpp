#include "game/GameComponents.h"

#include "game/player/TimeManager.h"
#include "host/core/ComponentType.h"

namespace game {

void RegisterGameComponents() {
    host::ComponentRegistry::Register<Game::Managers::TimeManager>();
}

}  // namespace game
