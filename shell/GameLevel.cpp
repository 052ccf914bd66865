/*
 * Describes the fields GameLevel adds to Level; a new field must be listed here to be part of the
 * table.
 */
#include "shell/GameLevel.h"

namespace Game::Helpers {

const host::FieldTable& GameLevel::Fields() {
    static const host::FieldTable table = host::FieldTable::Of<GameLevel, Vantoro::Helpers::Level>(
        {MECH_FIELD(enemyUVType), MECH_FIELD(blueMat), MECH_FIELD(redMat), MECH_FIELD(greenMat),
         MECH_FIELD(spawningHumanCount), MECH_FIELD(startingCash)});
    return table;
}

}  // namespace Game::Helpers
