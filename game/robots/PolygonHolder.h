// The polygon (shooting range) of a level: upgraded once from Level1 to Level2, which reveals
// extra positions and props one at a time, raises the polygon limits and grows its queue. The
// level reaches it through its polygonHolder.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "game/common/PanTarget.h"
#include "game/robots/PolygonLevel.h"
#include "host/core/GameObject.h"
#include "host/core/Routine.h"
#include "shell/LevelManager.h"

class PolygonHolder : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                      public PanTarget {
public:
    PolygonLevel polygonLevel = PolygonLevel::Level1;
    // The place the polygon camera looks at.
    host::Ref<host::GameObject> polygonPanPos;
    host::Ref<host::GameObject> PanPoint() const override { return polygonPanPos; }
    host::Ref<host::GameObject> polygonLv2;
    std::vector<host::Ref<host::GameObject>> level2Items;
    std::vector<host::Vec3> level2ItemScaleList;
    host::Ref<host::GameObject> pWatchingPos;
    host::Ref<host::GameObject> level2;

    MECH_FIELDS(PolygonHolder, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(polygonLevel), MECH_FIELD(polygonPanPos), MECH_FIELD(polygonLv2),
                MECH_FIELD(level2Items), MECH_FIELD(level2ItemScaleList), MECH_FIELD(pWatchingPos),
                MECH_FIELD(level2))

    // Raises the station to Level2 once; later calls do nothing. Also the key G.
    void Upgrade();

    PolygonHolder() {
        TakeOver(Hook::Begin);
        TakeOver(Hook::Tick);
    }

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    // The level-2 reveal, one item every 0.05 s.
    host::Routine Reveal();
};
