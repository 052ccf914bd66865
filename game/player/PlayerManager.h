// The hub for the player: the player's scene object, the joystick and the cash display, the cash
// the player carries during play (cashCount), and re-arming the player and the level's path
// graph whenever play is (re)started from a menu. It also checks each built level for the
// pieces the game cannot do without.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Manager.h"
#include "game/player/FloatingTJoystick.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "host/scene/Asset.h"

namespace Game::Managers {

class PlayerManager : public Vantoro::ManagerFramework::Manager<PlayerManager> {
public:
    // Cash the player has to spend; raised to at least 500 when a level begins.
    int32_t cashCount = 0;
    host::Ref<Helpers::TJoystick::FloatingTJoystick> joystick;
    // Carries PlayerControllerActor, PlayerStackingActor, a rigid body and an animator.
    host::Ref<host::GameObject> player;
    // The cash display that pulses when cash is collected, and the pulse's strength.
    host::Ref<host::GameObject> uiCash;
    float cashEffectValue = 0;
    // The effect shown above the player when a pickup adds cash.
    host::TemplateRef dollar;

    // Pulses the cash display.
    void CashEffect();

    // Bus handlers. NavmeshScan: the three menu buttons; SetPlayer: "FinishLevel" on the game
    // manager's bus (where nothing publishes it); CheckLevel: "InitLevel".
    void NavmeshScan(const host::Args& args);
    void SetPlayer(const host::Args& args);
    void CheckLevel(const host::Args& args);

    // What is wrong with a built level for the game ("" when nothing): no LevelSpecial, or a
    // LevelSpecial without its pool holder. `file` names the level's template in the message.
    static std::string LevelProblem(const host::GameObject& level, const std::string& file);

    MECH_FIELDS(PlayerManager, Vantoro::ManagerFramework::Manager<PlayerManager>, MECH_FIELD(cashCount),
                MECH_FIELD(joystick), MECH_FIELD(player), MECH_FIELD(uiCash), MECH_FIELD(cashEffectValue),
                MECH_FIELD(dollar))

protected:
    void MB_Listen(bool status) override;
};

}  // namespace Game::Managers
