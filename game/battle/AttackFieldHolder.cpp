/*
 * Raises the attack field by one level per Upgrade call, up to Level3, and announces each step.
 */
#include "game/battle/AttackFieldHolder.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/TimeManager.h"
#include "shell/Sounds.h"

using Game::Managers::TimeManager;

namespace {
constexpr float kRearm = 0.1f;
}  // namespace

void AttackFieldHolder::Upgrade() {
    if (!canUpgrade || attackFieldLevel == AttackFieldLevel::Level3) return;
    Push(CustomManagerEvents::GetUpgrade);
    Sounds::Play(Sounds::Upgrade);
    // Cleared before the timer starts, so further calls do nothing until kRearm has passed.
    canUpgrade = false;
    attackFieldLevel =
        attackFieldLevel == AttackFieldLevel::Level1 ? AttackFieldLevel::Level2 : AttackFieldLevel::Level3;
    TimeManager::After(*this, kRearm, [this] { canUpgrade = true; });
}
