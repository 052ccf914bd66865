// Registers one of the battlefield's two flags with HumanSpawnManager: the flag that comes down
// at the level's end, or (isNewflag) the one that goes up then, hidden until that moment.
#pragma once

#include "framework/Actor.h"
#include "shell/LevelManager.h"

class FlagReferanceActor : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    bool isNewflag = false;

    MECH_FIELDS(FlagReferanceActor, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(isNewflag))

protected:
    void MB_Init() override;
};
