// A level's inner section, the walkable inner area with its borders, in two sizes; switching to
// the larger one swaps the border and floor objects and re-scans the path graph. The level
// reaches it through its innerSection.
//
// Holds the fields; the behaviour comes with the inner section code.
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

    MECH_FIELDS(InnerSectionSpecial, host::Component, MECH_FIELD(innerSectionLevel),
                MECH_FIELD(lv1RightBoarder), MECH_FIELD(lv2RightBoarder), MECH_FIELD(frontBoarderLv1),
                MECH_FIELD(frontBoarderLv2), MECH_FIELD(backBoarderLv1), MECH_FIELD(backBoarderLv2),
                MECH_FIELD(innerPlaneLv1), MECH_FIELD(innerPlaneLv2))
};
