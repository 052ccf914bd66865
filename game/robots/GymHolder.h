// The gym of a level: starts at Level1 and is upgraded once to Level2, which opens the level-2
// area, reveals its equipment one item at a time, renumbers the gym queue spots and raises the
// gym limits. The level reaches it through its gymHolder.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "game/robots/GymLevel.h"
#include "host/core/GameObject.h"
#include "host/core/Routine.h"
#include "shell/LevelManager.h"

class GymHolder : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    GymLevel gymLevel = GymLevel::Level1;
    // The place the gym camera looks at.
    host::Ref<host::GameObject> gymPanPos;
    host::Ref<host::GameObject> boarderWall;
    host::Ref<host::GameObject> level1;
    host::Ref<host::GameObject> level2;
    std::vector<host::Ref<host::GameObject>> level2Items;
    host::Ref<host::GameObject> pWatchingPos;
    host::Ref<host::GameObject> test;
    std::vector<host::Ref<host::GameObject>> setOnePos;
    std::vector<host::Ref<host::GameObject>> setTwoPos;
    std::vector<host::Ref<host::GameObject>> getOnePos;
    std::vector<host::Ref<host::GameObject>> getTwoPos;

    MECH_FIELDS(GymHolder, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(gymLevel), MECH_FIELD(gymPanPos), MECH_FIELD(boarderWall), MECH_FIELD(level1),
                MECH_FIELD(level2), MECH_FIELD(level2Items), MECH_FIELD(pWatchingPos), MECH_FIELD(test),
                MECH_FIELD(setOnePos), MECH_FIELD(setTwoPos), MECH_FIELD(getOnePos), MECH_FIELD(getTwoPos))

    // Raises the station to Level2 once; later calls do nothing. Also the key G.
    void Upgrade();

    GymHolder() {
        TakeOver(Hook::Begin);
        TakeOver(Hook::Tick);
    }

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    // The level-2 reveal, one item every 0.05 s.
    host::Routine Reveal();
    // The upgrade's last step: the queue spots take their level-2 places and names.
    void RenumberSpots();
};
