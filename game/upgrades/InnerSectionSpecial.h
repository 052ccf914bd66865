// A level's inner section, the walkable inner area with its borders, in two sizes; switching to
// the larger one swaps the border and floor objects and re-scans the path graph. The level
// reaches it through its innerSection; the development key G switches it.
#pragma once

#include "game/upgrades/InnerSectionLevel.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class InnerSectionSpecial : public host::Component {
public:
    InnerSectionLevel innerSectionLevel = InnerSectionLevel::Level1;
    host::Ref<host::GameObject> lv1RightBoarder;
    host::Ref<host::GameObject> lv2RightBoarder;
    host::Ref<host::GameObject> frontBoarderLv1;
    host::Ref<host::GameObject> frontBoarderLv2;
    host::Ref<host::GameObject> backBoarderLv1;
    host::Ref<host::GameObject> backBoarderLv2;
    host::Ref<host::GameObject> innerPlaneLv1;
    host::Ref<host::GameObject> innerPlaneLv2;

    // Switches to the larger size once: each level-1 border and the floor off, its level-2 one
    // on, the level's path graph re-scanned 0.1 s later. At Level2 it does nothing.
    void Upgrade();
    // Key G.
    void OnTick() override;

    MECH_FIELDS(InnerSectionSpecial, host::Component, MECH_FIELD(innerSectionLevel),
                MECH_FIELD(lv1RightBoarder), MECH_FIELD(lv2RightBoarder), MECH_FIELD(frontBoarderLv1),
                MECH_FIELD(frontBoarderLv2), MECH_FIELD(backBoarderLv1), MECH_FIELD(backBoarderLv2),
                MECH_FIELD(innerPlaneLv1), MECH_FIELD(innerPlaneLv2))
};
