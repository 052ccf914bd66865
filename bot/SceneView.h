// Looks at the running game the way a person looks at the screen and fills a Sight: the open
// menu and its buttons, the header's level name and cash, the health bar, the pads' prices,
// the lit buttons, the tutorial arrows, and where robots, enemies and cash drops stand.
#pragma once

#include "bot/Sight.h"

namespace host {
class World;
}

namespace bot {

class SceneView {
public:
    explicit SceneView(host::World& world) : world_(world) {}

    // A fresh look. The whole-scene sweep (robots, enemies, drops) is the costly part; with
    // `sweep` false those lists keep what the previous look saw, refreshed by their handles.
    void Look(Sight& sight, bool sweep);

private:
    void LookAtMenus(Sight& sight);
    void LookAtLevel(Sight& sight);
    void Sweep(Sight& sight);
    static void Refresh(Sight& sight);

    host::World& world_;
};

}  // namespace bot
