/*
 * Gathers the manager event names into one fixed list, so that code can go through them all. A new
 * event needs its own entry here and a larger size in both array types: too many entries do not
 * compile, while too few leave empty names at the end.
 */
#include "game/common/CustomManagerEvents.h"

// The array is built on the first call and shared by later ones, so the returned reference stays
// valid.
const std::array<std::string_view, 15>& CustomManagerEvents::All() {
    static const std::array<std::string_view, 15> names{OnFire,
                                                        OnHeadCreate,
                                                        OnBodyCreate,
                                                        OnArmCreate,
                                                        OnRobotCreate,
                                                        OnLegCreate,
                                                        OnGoToGym,
                                                        OnGoToWar,
                                                        OnGoToPolygon,
                                                        HumanDied,
                                                        WarQueUpgraded,
                                                        GetUpgrade,
                                                        GetUpgradeToPolygonQueue,
                                                        GetUpgradeToGymQueue,
                                                        LevelReset};
    return names;
}
