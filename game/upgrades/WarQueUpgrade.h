// Grows the war queue after each attack-field step ("GetUpgrade"): the first step shows the
// second floor section, raises the war waiting limit to 16 and renumbers the spots so that the
// queue runs into the new space; the second shows the third section, moves the first two to
// their places beside it, raises the limit to 32 and renumbers again. Later steps change nothing.
//
// Each pair of lists is as long as setOnePos: a set list holds war queue spots (WarQueActor), and
// the get list beside it the reference spots whose places and names they take.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "shell/LevelManager.h"

class WarQueUpgrade : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    // The war queue's floor sections of levels 1, 2 and 3.
    host::Ref<host::GameObject> lv1Obj;
    host::Ref<host::GameObject> lv2Obj;
    host::Ref<host::GameObject> lv3Obj;
    // Where the level-1 and level-2 sections move at level 3 (their local positions).
    host::Ref<host::GameObject> upgradedPos1;
    host::Ref<host::GameObject> upgradedPos2;
    std::vector<host::Ref<host::GameObject>> setOnePos;
    std::vector<host::Ref<host::GameObject>> getOnePos;
    std::vector<host::Ref<host::GameObject>> setTwoPos;
    std::vector<host::Ref<host::GameObject>> getTwoPos;
    std::vector<host::Ref<host::GameObject>> setThreePos;
    std::vector<host::Ref<host::GameObject>> getThreePos;
    std::vector<host::Ref<host::GameObject>> setFourPos;
    std::vector<host::Ref<host::GameObject>> getFourPos;

    // "GetUpgrade": one step of the war queue.
    void LevelUp(const host::Args& args);

    MECH_FIELDS(WarQueUpgrade, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(lv1Obj), MECH_FIELD(lv2Obj), MECH_FIELD(lv3Obj), MECH_FIELD(upgradedPos1),
                MECH_FIELD(upgradedPos2), MECH_FIELD(setOnePos), MECH_FIELD(getOnePos), MECH_FIELD(setTwoPos),
                MECH_FIELD(getTwoPos), MECH_FIELD(setThreePos), MECH_FIELD(getThreePos),
                MECH_FIELD(setFourPos), MECH_FIELD(getFourPos))

protected:
    void MB_Begin() override;
    void MB_Listen(bool status) override;
};
