// Data edits that load but leave a game no one can finish: the real program, on a copy of the
// assets with one edit each, names the file, the object and the field at load, as an error, or
// as a warning where the game can still be won. The assets as they ship give neither. A path
// graph's grid that Recast cannot build does not load at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;

// An edit of one JSON file of the assets copy.
using Edit = std::function<void(json&)>;

// The first component of `type` on `object` (a JSON object of a data file).
json& Component(json& object, const std::string& type) {
    // Returns a reference into the parsed document, so callers edit the tree in place and Apply
    // writes the result out. When two components share a type, the first is taken.
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " in " << object.dump().substr(0, 200);
    // ADD_FAILURE marks the test as failed without stopping it, so the caller still needs
    // something to write to. The static outlives the call, and an edit made on it does not reach
    // the assets file.
    static json none;
    return none;
}
json& FieldsOf(json& object, const std::string& type) {
    return Component(object, type)["fields"];
}
// A child object by names ("Enemies/Spawners").
json& Child(json& object, const std::string& path) {
    // A pointer, because the walk steps from parent to child and a reference cannot be made to
    // refer to another object.
    json* at = &object;
    size_t from = 0;
    // Traced for "Enemies/Spawners" (16 characters): the first pass finds the slash at 7, takes
    // "Enemies" and sets from to 8. The second finds no slash, so min turns npos into 16, takes
    // "Spawners" and sets from to 17, which ends the loop.
    while (from <= path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, end - from);
        json* next = nullptr;
        // The loop runs on after a match, so among children of one name the last is taken, unlike
        // the first match in Component and SceneObject.
        for (json& ch : (*at)["children"])
            if (ch["name"] == name) next = &ch;
        if (!next) {
            ADD_FAILURE() << "no child " << name;
            static json none;
            return none;
        }
        at = next;
        from = end + 1;
    }
    return *at;
}
// A root object of the main scene by name.
json& SceneObject(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no scene object " << name;
    static json none;
    return none;
}
// Erases the first root object of that name and returns at once, because the indexes after it have
// shifted. A name that is not there fails the test, so a renamed scene object shows up as such and
// not just as a message that did not come.
void RemoveSceneObject(json& scene, const std::string& name) {
    json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]["name"] == name) {
            objects.erase(i);
            return;
        }
    ADD_FAILURE() << "no scene object " << name;
}

// One row of the table: Apply runs the edit on the file, and the program's output must then hold a
// line of the right kind with the parts of says in it. The name and file are bare pointers, so the
// strings behind them must outlive the row.
struct Case {
    const char* name;
    const char* file;  // below the assets folder
    Edit edit;
    bool error;  // false: a warning
    // What the message names, in order: the file, the object, the field.
    std::vector<std::string> says;
};

// GoogleTest builds a new fixture for each test, so each one starts from its own full copy of the
// assets and edits cannot leak from one test into another.
class Playability : public ::testing::Test, protected e2e::Session {
protected:
    // The Session base is built before the members, so dir can already be used to initialise
    // assets.
    Playability() : Session("playability"), assets(dir / "assets") {
        fs::copy(MECHLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
    }
    void Apply(const std::string& file, const Edit& edit) {
        json j = json::parse(e2e::Read(assets / file));
        edit(j);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // program started next reads a complete file.
        std::ofstream(assets / file) << j.dump(1);
    }
    // Copies the source file back over the edited one instead of undoing the edit, so it works for
    // whatever an edit did. Without overwrite_existing the copy would fail, since the target
    // exists.
    void Restore(const std::string& file) {
        fs::copy_file(fs::path(MECHLINE_ASSETS_DIR) / file, assets / file,
                      fs::copy_options::overwrite_existing);
    }
    // Runs the program on the edited copy, not on the source assets. A tenth of a second is enough
    // because the messages looked for are given at load.
    e2e::Run Start() { return Mechline({"--seconds", "0.1"}, assets); }

    fs::path assets;
};

// The baseline for the tests below: with no edit there is no message, so a message in an edited
// run comes from the edit.
TEST_F(Playability, TheShippedGameHasNothingToSay) {
    const e2e::Run run = Start();
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;
}

TEST_F(Playability, EveryEditThatLeavesAGameNoOneCanFinishIsNamedAtLoad) {
    // These strings are named locals because the table keeps c_str() pointers into them; they have
    // to live until the loop over the cases is done.
    const std::string infantry = "templates/battle/Infantry.json", heavy = "templates/battle/Heavy.json",
                      tank = "templates/battle/Tank.json", player = "templates/player/Player.json",
                      robot = "templates/robots/Robot.json", scene = "scenes/main.json",
                      tutorial = "templates/levels/Tutorial_01.json",
                      level = "templates/levels/Level_01.json";
    // The returned edit captures by copy, since the parameters of set are gone by the time Apply
    // calls it. It works on the root object of a template file; onScene does the same for a root
    // object of the scene.
    auto set = [](const char* type, const char* field, json value) {
        return [=](json& j) { FieldsOf(j, type)[field] = value; };
    };
    auto onScene = [](const char* object, const char* type, const char* field, json value) {
        return [=](json& j) { FieldsOf(SceneObject(j, object), type)[field] = value; };
    };
    // The return type has to be spelled out: a plain lambda would return a copy of the json, and
    // edits to it would be lost.
    auto spawners = [](json& j) -> json& { return Child(j, "Enemies/Spawners"); };
    // The file edited and the file named can differ: player edits go into the player template, but
    // the message is expected to name the scene and its Player object. Values are tried on both
    // sides of the accepted range, such as a robot speed of -5, 0 and 1e6. A hit point value of
    // 3e38 is still a finite float, so a check for infinity alone would let it through.
    const std::vector<Case> cases = {
        {"soldier of 0 hit points",
         infantry.c_str(),
         set("HumanActor", "humanHP", 0),
         true,
         {infantry, "Infantry", "HumanActor.humanHP"}},
        {"soldier of -1 hit points",
         infantry.c_str(),
         set("HumanActor", "humanHP", -1),
         true,
         {infantry, "Infantry", "HumanActor.humanHP"}},
        {"soldier of 3e38 hit points",
         infantry.c_str(),
         set("HumanActor", "humanHP", 3e38),
         true,
         {infantry, "Infantry", "HumanActor.humanHP"}},
        {"heavy soldier of 0 hit points",
         heavy.c_str(),
         set("HumanActor", "humanHP", 0),
         true,
         {heavy, "Heavy", "HumanActor.humanHP"}},
        {"tank of -1 hit points",
         tank.c_str(),
         set("EnemyVehicle", "hp", -1),
         true,
         {tank, "Tank", "EnemyVehicle.hp"}},
        {"player of 0 hit points",
         player.c_str(),
         set("PlayerStackingActor", "playerHP", 0),
         true,
         {scene, "Player", "PlayerStackingActor.playerHP"}},
        {"player of -1 hit points",
         player.c_str(),
         set("PlayerStackingActor", "playerHP", -1),
         true,
         {scene, "Player", "PlayerStackingActor.playerHP"}},
        {"a level with no enemies",
         tutorial.c_str(),
         [](json& j) {
             json& kids = j["children"];
             // After an erase the next child slides into slot i, so i steps back and the loop
             // looks at that slot again. At i = 0 the unsigned index wraps round and the ++i
             // brings it back to 0.
             for (size_t i = 0; i < kids.size(); ++i)
                 if (kids[i]["name"] == "Enemies") kids.erase(i--);
         },
         true,
         {tutorial, "Tutorial_01", "no enemy post"}},
        {"spawners without posts",
         tutorial.c_str(),
         [&](json& j) {
             // Every spawner loses its posts here, which is an error. The last case empties a
             // single spawner and expects a warning.
             for (json& s : spawners(j)["children"])
                 FieldsOf(s, "HumanPositionFindActor")["myPositionScripts"] = json::array();
         },
         true,
         {tutorial, "Tutorial_01/Enemies/Spawners/EnemySpawner_West",
          "HumanPositionFindActor.myPositionScripts"}},
        {"posts without a spawner",
         tutorial.c_str(),
         [&](json& j) { spawners(j)["children"] = json::array(); },
         true,
         {tutorial, "Tutorial_01/Enemies/TargetPositions/TargetPos_1", "no spawner lists"}},
        {"a post below the floor",
         tutorial.c_str(),
         [](json& j) { Child(j, "Enemies/TargetPositions/TargetPos_1")["transform"]["position"][1] = -20; },
         true,
         {tutorial, "Tutorial_01/Enemies/TargetPositions/TargetPos_1", "transform.position",
          "below the floor"}},
        {"no infantry template",
         scene.c_str(),
         onScene("HumanSpawnManager", "HumanSpawnManager", "infantrySoldier", nullptr),
         true,
         {scene, "HumanSpawnManager", "HumanSpawnManager.infantrySoldier"}},
        {"no robot template",
         scene.c_str(),
         onScene("RobotManager", "RobotManager", "robot", nullptr),
         true,
         {scene, "RobotManager", "RobotManager.robot"}},
        {"no LevelManager",
         scene.c_str(),
         [](json& j) { RemoveSceneObject(j, "LevelManager"); },
         true,
         {scene, "no LevelManager"}},
        {"no GameManager",
         scene.c_str(),
         [](json& j) { RemoveSceneObject(j, "GameManager"); },
         true,
         {scene, "no GameManager"}},
        {"robot speed 0",
         robot.c_str(),
         set("AIPath", "maxSpeed", 0),
         true,
         {robot, "Robot", "AIPath.maxSpeed"}},
        {"robot speed 1e6",
         robot.c_str(),
         set("AIPath", "maxSpeed", 1e6),
         true,
         {robot, "Robot", "AIPath.maxSpeed"}},
        {"robot speed -5",
         robot.c_str(),
         set("AIPath", "maxSpeed", -5),
         true,
         {robot, "Robot", "AIPath.maxSpeed"}},
        {"player move force 0",
         player.c_str(),
         set("PlayerControllerActor", "moveForce", 0),
         true,
         {scene, "Player", "PlayerControllerActor.moveForce"}},
        {"player move force 1e9",
         player.c_str(),
         set("PlayerControllerActor", "moveForce", 1e9),
         true,
         {scene, "Player", "PlayerControllerActor.moveForce"}},
        {"joystick dead zone 2",
         scene.c_str(),
         [](json& j) {
             // A std::function, because a lambda held in auto cannot call itself by name. The
             // search goes depth first and stops at the first joystick, so one object is changed.
             std::function<bool(json&)> find = [&](json& o) {
                 if (o.contains("components"))
                     for (json& c : o["components"])
                         if (c["type"] == "FloatingTJoystick") {
                             c["fields"]["deadZone"] = 2;
                             return true;
                         }
                 // The contains checks matter: operator[] on a missing key would add a null entry,
                 // and Apply would write it into the scene file.
                 if (o.contains("children"))
                     for (json& ch : o["children"])
                         if (find(ch)) return true;
                 return false;
             };
             EXPECT_TRUE(find(SceneObject(j, "Canvas")));
         },
         true,
         {scene, "Canvas/Joystick", "FloatingTJoystick.deadZone"}},
        {"an enemy budget of 1e9",
         "levels/Level_01.json",
         [](json& j) { j["fields"]["spawningHumanCount"] = 1000000000; },
         true,
         {"levels/Level_01.json", "GameLevel.spawningHumanCount"}},
        {"an enemy budget of 0",
         "levels/Tutorial_01.json",
         [](json& j) { j["fields"]["spawningHumanCount"] = 0; },
         true,
         {"levels/Tutorial_01.json", "GameLevel.spawningHumanCount"}},
        // Still winnable: the other spawner fills its posts and refills them while the budget lasts.
        {"one spawner without posts",
         level.c_str(),
         [&](json& j) {
             FieldsOf(Child(j, "Enemies/Spawners/EnemySpawner_West"),
                      "HumanPositionFindActor")["myPositionScripts"] = json::array();
         },
         false,
         {level, "Level_01/Enemies/Spawners/EnemySpawner_West", "HumanPositionFindActor.myPositionScripts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.file, c.edit);
        const e2e::Run run = Start();
        // Restored before the checks, because the ASSERT below leaves the test on failure and the
        // next case must start from unedited assets.
        Restore(c.file);
        // Even an error of this kind lets the program run and exit with 0; the grid test below
        // expects 3 for a load that stops.
        EXPECT_EQ(run.code, 0) << run.output;
        const std::string kind = c.error ? "mechline: error: " : "mechline: warning: ";
        // Looks for the prefix and the file name together, so a message of the other kind, or one
        // about another file, does not count.
        const size_t line = run.output.find(kind + c.says.front());
        ASSERT_NE(line, std::string::npos) << run.output;
        // Cuts out the one line, so the parts cannot be matched in a later message. If no newline
        // follows, the huge count makes substr take the rest of the output.
        const std::string text = run.output.substr(line, run.output.find('\n', line) - line);
        size_t at = 0;
        for (const std::string& part : c.says) {
            // Each search starts where the last part was found, which enforces the order file,
            // object, field. The loop stops at the first miss, as a search from npos would fail
            // for the remaining parts too.
            at = text.find(part, at);
            EXPECT_NE(at, std::string::npos) << "'" << part << "' in " << text;
            if (at == std::string::npos) break;
        }
    }
}

// Covers a cell size that is far too large, one that is too small and zero. Each has to end in a
// named message and an exit code, not in a crash or a huge grid.
TEST_F(Playability, APathGraphGridRecastCannotBuildStopsTheLoad) {
    // 1e10 crashed inside Recast; 0.05 took 321 MB.
    for (double cellSize : {1e10, 0.05, 0.0}) {
        SCOPED_TRACE(cellSize);
        // No Restore is needed between passes: each one overwrites the same field, and the assets
        // copy belongs to this test alone.
        Apply("templates/levels/Blueprint.json",
              [&](json& j) { FieldsOf(j, "PathGraph")["cellSize"] = cellSize; });
        const e2e::Run run = Start();
        EXPECT_EQ(run.code, 3) << run.output;
        EXPECT_NE(run.output.find("templates/levels/Blueprint.json: Blueprint: PathGraph.cellSize: "),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace

#endif
