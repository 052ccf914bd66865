// Grows the polygon queue when the polygon is upgraded ("GetUpgradeToPolygonQueue"): each spot of
// setOnePos takes the place and the queue number of the spot at the same index of getTwoPos, and
// each of setTwoPos those of getOnePos. The reference lists stay as they are, so a second
// publication leaves the spots where the first put them.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "shell/LevelManager.h"

class PolygonQueueUpgrade : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    // Polygon queue spots (TrainingQueActor) and the reference spots they take after.
    std::vector<host::Ref<host::GameObject>> setOnePos;
    std::vector<host::Ref<host::GameObject>> setTwoPos;
    std::vector<host::Ref<host::GameObject>> getOnePos;
    std::vector<host::Ref<host::GameObject>> getTwoPos;

    void LevelUp(const host::Args& args);

    MECH_FIELDS(PolygonQueueUpgrade, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(setOnePos), MECH_FIELD(setTwoPos), MECH_FIELD(getOnePos), MECH_FIELD(getTwoPos))

protected:
    void MB_Listen(bool status) override;
};
