// A container of soldiers on the battlefield; it remembers its first child as GroupOne.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "game/common/HumanManager.h"
#include "host/core/GameObject.h"

class GroupActor : public Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager> {
public:
    host::Ref<host::GameObject> GroupOne;
    std::vector<host::Ref<host::GameObject>> Group1;

    MECH_FIELDS(GroupActor, Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager>,
                MECH_FIELD(GroupOne), MECH_FIELD(Group1))

protected:
    void MB_Begin() override;
    void MB_Tick() override {}
};
