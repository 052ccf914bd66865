// Whether the loaded game can be played to its end: a level whose enemies cannot fall, a player
// who cannot move or dies at once, a level with no enemy that ever appears, a missing manager.
// Each finding names the file, the object and the field; an error means a level can never be
// won, a warning that it still can. The program prints them at load and goes on.
#pragma once

#include <string>
#include <vector>

namespace host {
class World;
}

namespace Game {

struct PlayabilityIssue {
    bool error = true;
    std::string file;    // the data file the value comes from (an asset path or the scene file)
    std::string object;  // the object's path in that file, or empty
    std::string field;   // "Class.field", or empty
    std::string what;
    // "error: FILE: OBJECT: Class.field: what" (or "warning: ...").
    std::string Text() const;
};

class Playability {
public:
    // Bounds past which a value makes a level unwinnable.
    static constexpr double kMaxEnemyHitPoints = 1e6;  // no level lasts long enough to shoot more
    static constexpr double kMaxSpeed = 100;           // metres a second: faster runs through walls
    static constexpr double kMaxMoveForce = 100;
    static constexpr int kMaxEnemies = 10000;  // a level's enemy budget

    // Checks the game of a loaded scene: its managers, the player and joystick it holds, the
    // templates the managers make, and every level the level manager lists. A scene with none
    // of the game's managers (a test fixture, a demo) is not a game and gives nothing.
    // `sceneFile` names the scene in the findings.
    static std::vector<PlayabilityIssue> Check(host::World& world, const std::string& sceneFile);
};

}  // namespace Game
