// A spawner: at Play it fills every free target position of its list on the spot; after each
// enemy's death, while the level's budget lasts, it walks its list again, one position every
// 5 s, sending a new enemy from here to each free one.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "host/core/Routine.h"
#include "host/core/Value.h"

class HumanPositionFindActor : public Vantoro::ManagerFramework::Actor<Game::Managers::HumanSpawnManager> {
public:
    std::vector<host::Ref<HumanTargetPositionActor>> myPositionScripts;

    static constexpr float kRefillWait = 5;

    void SetSpawnCounts(const host::Args& args);
    void GetNewHuman(const host::Args& args);
    // Starts one refill round while the budget is above zero.
    void KoTest();

    MECH_FIELDS(HumanPositionFindActor, Vantoro::ManagerFramework::Actor<Game::Managers::HumanSpawnManager>,
                MECH_FIELD(myPositionScripts))

protected:
    void MB_Begin() override;
    void MB_Listen(bool status) override;

private:
    host::Routine Spawn();
    // Claims the position and creates each of its kinds at `at`; `walking` sends them to it.
    void Fill(HumanTargetPositionActor& position, host::Vec3 at, bool walking);
};
