// The real program, headless, on the main scene with a flat test level: play, drag the joystick,
// the keys, the level's cash rule and broken levels. The test builds an assets folder of its own
// (the real one's folders linked, the main scene's level lists pointed at its test levels).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::kFrame;
using e2e::Read;

// Time of a frame, less a millisecond, so that rounding cannot push an event into the following
// frame. T(60) is 0.999 s.
constexpr double T(int frame) {
    return frame * kFrame - 0.001;
}

// A level template: a floor with a collider, a start point and, unless told, LevelSpecial and a
// pool holder.
json LevelTemplate(const std::string& name, bool special, bool pool) {
    json root = {{"name", name}, {"components", json::array({{{"type", "GameLevelActor"}}})}};
    json children = json::array();
    // The box is scaled to 1 thick and centred at y = -0.5, so its top is at y = 0, where the
    // player is expected to stand.
    children.push_back({{"name", "Floor"},
                        {"transform", {{"position", {0, -0.5, 0}}, {"scale", {200, 1, 200}}}},
                        {"components",
                         {{{"type", "BoxCollider"}},
                          {{"type", "MeshFilter"}, {"fields", {{"mesh", "box"}}}},
                          {{"type", "MeshRenderer"},
                           {"fields", {{"sharedMaterial", "levels/materials/floor_grey.json"}}}}}}});
    children.push_back({{"name", "Start"}, {"transform", {{"position", {-10, 0, 0}}}}});
    children.push_back({{"name", "Pool"}, {"components", {{{"type", "PoolHolder"}}}}});
    // References are written as paths from the level's root: FlatLevel/Start names an object, and
    // FlatLevel/Pool#PoolHolder a component on one. The Pool object exists in every template;
    // leaving out pool only leaves the field unset. Without special, pool has no effect.
    if (special) {
        json fields = {{"playerStart", name + "/Start"}};
        if (pool) fields["poolHolder"] = name + "/Pool#PoolHolder";
        root["components"].push_back({{"type", "LevelSpecial"}, {"fields", fields}});
    }
    // This copies the list, so it has to come after the last child has been added.
    root["children"] = children;
    return root;
}

// A test first queues its whole timeline of input and dumps, then runs the program once with
// Mechline, and only then reads the dumps by name with State. Nothing can react to the program
// while it runs, so all timings are fixed in advance as frame numbers.
class PlayerEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    using Run = e2e::Run;  // not testing::Test::Run

    PlayerEndToEnd() : Session("player"), assets(dir / "assets") {
        // Both folders must exist before the files are written, because opening an output stream
        // does not create directories.
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "testlevels");
        for (const auto& entry : fs::directory_iterator(MECHLINE_ASSETS_DIR))
            if (entry.path().filename() != "scenes")  // copied: a link out of the folder is refused
                fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
        // Flat is complete, Bare lacks LevelSpecial, and NoPool has it but with poolHolder unset.
        for (auto [name, special, pool] : {std::tuple{"Flat", true, true}, std::tuple{"Bare", false, false},
                                           std::tuple{"NoPool", true, false}}) {
            // Each level takes two files: Flat.json holds the level data and points to
            // FlatLevel.json, the template. The streams are temporaries, so each file is closed at
            // the end of its statement.
            std::ofstream(assets / "testlevels" / (std::string(name) + ".json")) << json{
                {"asset", "GameLevel"},
                {"fields",
                 {{"prefab_Level", std::string("testlevels/") + name + "Level.json"},
                  {"spawningHumanCount", 8}}}}.dump();
            std::ofstream(assets / "testlevels" / (std::string(name) + "Level.json"))
                << LevelTemplate(std::string(name) + "Level", special, pool).dump(1);
        }
        UseLevel("Flat");
    }

    // The main scene with `level` as its only level.
    void UseLevel(const std::string& level) {
        // Starts from the real scene on each call, so a test can switch levels repeatedly without
        // earlier edits piling up.
        json scene = json::parse(Read(fs::path(MECHLINE_ASSETS_DIR) / "scenes" / "main.json"));
        for (json& o : scene["objects"])
            if (o["name"] == "LevelManager") {
                // Relies on the level manager being the first component of its object; reordering
                // the components in the scene would send these edits to the wrong one.
                json& f = o["components"][0]["fields"];
                // The other two lists are emptied so that the test level is the only one that can
                // be chosen.
                f["tutorialLevels"] = json::array();
                f["orderedLevels"] = json::array({"testlevels/" + level + ".json"});
                f["randomLevels"] = json::array();
            }
        std::ofstream(assets / "scenes" / "main.json") << scene.dump(1);
    }

    // The program on the test's own assets and main scene, playing the timeline when it has one.
    Run Mechline(std::vector<std::string> args) {
        // The scene option goes in front, and the caller's own options follow it unchanged.
        args.insert(args.begin(), {"--scene", (assets / "scenes" / "main.json").string()});
        // A test that queues no events runs the program without an input file.
        if (!timeline.empty()) {
            args.push_back("--input");
            args.push_back(WriteTimeline());
        }
        return Session::Mechline(args, assets);
    }
    // An object missing from the dump gives a null value, and converting that to a number or bool
    // throws, which fails the test. The key itself must exist, because reading from a constant
    // object does not add it.
    static json Get(const json& dump, const std::string& path, const char* key) {
        const json* o = Object(dump, path);
        return o ? (*o)[key] : json();
    }
    // Positions and rotations are dumped as x, y, z arrays: index 0 is x, index 2 is z, and index
    // 1 of the rotation is the yaw.
    static double X(const json& dump) { return Get(dump, "Player", "position")[0].get<double>(); }
    static double Z(const json& dump) { return Get(dump, "Player", "position")[2].get<double>(); }
    static double Yaw(const json& dump) { return Get(dump, "Player", "rotation")[1].get<double>(); }

    fs::path assets;
};

// One run covers the home menu, a drag, a movement inside the dead zone, the keys and the end of a
// level. Each phase is measured between two dumps of its own, so its result does not depend on
// where the previous phase left the player.
TEST_F(PlayerEndToEnd, DragKeysAndRelease) {
    Dump(T(20), "home");
    // This tap leaves the home menu and starts play, so it has to come after the "home" dump.
    Tap(T(30));
    Dump(T(40), "playing");
    Pointer(T(60), "down", 200, 600);
    Dump(T(61), "pressed");
    Pointer(T(62), "move", 400, 600);  // 200 pixels right of the press: full deflection
    Dump(T(62), "dragStart");
    // The drag is held from frame 62 to 182, which is 120 frames or 2 s. The dump shares its frame
    // with the release and is queued ahead of it.
    Dump(T(182), "held");
    Pointer(T(182), "up", 400, 600);
    Dump(T(184), "released");
    Dump(T(200), "later");
    // A drag inside the dead zone (0.1 of the 110-pixel ring radius) moves nothing.
    Pointer(T(220), "down", 200, 600);
    // Eight pixels out of 110 is about 0.07, just under the limit of 0.1.
    Pointer(T(222), "move", 208, 600);
    // Taken one frame before the finger lifts, so the small deflection has had nearly a second in
    // which to show any movement.
    Dump(T(279), "deadZone");
    Pointer(T(280), "up", 208, 600);
    // The keys move the player the same way.
    Dump(T(300), "keysStart");
    KeyAt(T(300), "D", true);
    Dump(T(420), "keysHeld");
    KeyAt(T(420), "D", false);
    Dump(T(422), "keysReleased");
    Dump(T(440), "keysLater");
    // Ends the level by command, since a flat floor offers nothing to win.
    timeline.push_back({{"t", T(450)}, {"command", "call LevelManager.Debug_LevelComplete"}});
    Dump(T(455), "won");
    // The last dump is at frame 455, about 7.6 s, so the run has to last a little longer than
    // that.
    Run run = Mechline({"--seconds", "7.7"});
    ASSERT_EQ(run.code, 0) << run.output;
    // The test level has no battlefield, which the load names once; nothing else goes wrong.
    std::string rest = run.output;
    const std::string noEnemies =
        "mechline: error: testlevels/FlatLevel.json: FlatLevel: the level has no enemy post";
    // Removes the expected message up to the end of its line, and only where it first occurs. A
    // second copy, or any other error, stays in the text and fails the check below.
    if (size_t at = rest.find(noEnemies); at != std::string::npos) rest.erase(at, rest.find('\n', at) - at);
    EXPECT_EQ(rest.find("error"), std::string::npos) << run.output;

    json home = State("home");
    EXPECT_FALSE(Get(home, "Canvas/Joystick", "active").get<bool>()) << "hidden until play starts";
    EXPECT_NEAR(X(home), -10, 0.01) << "at the level's start point";
    EXPECT_NEAR(Get(home, "Player", "position")[1].get<double>(), 0, 0.05) << "standing on the floor";
    json playing = State("playing");
    EXPECT_TRUE(Get(playing, "Canvas/Joystick", "active").get<bool>());
    EXPECT_FALSE(Get(playing, "Canvas/Joystick/Background", "active").get<bool>())
        << "no ring without a finger";
    EXPECT_EQ(Fields(playing, "Player", "PlayerControllerActor")["canMove"], true);

    json pressed = State("pressed");
    EXPECT_TRUE(Get(pressed, "Canvas/Joystick/Background", "active").get<bool>());
    EXPECT_EQ(Fields(pressed, "Canvas/Joystick/Background", "RectTransform")["anchoredPosition"],
              json::parse("[200.0, 360.0]"))
        << "under the finger (window y 600 is 360 from the bottom)";

    json start = State("dragStart"), held = State("held");
    // The main scene's player moves at 12 units per second, not the 10 used in GameWorld.h, so 2 s
    // gives 24. The tolerance of 0.8 is four frames of movement.
    EXPECT_NEAR(X(held) - X(start), 12 * 2, 0.8) << "moveForce x 2 s";
    EXPECT_NEAR(Z(held) - Z(start), 0, 0.05);
    EXPECT_NEAR(Yaw(held), 90, 1) << "facing +x";
    EXPECT_NEAR(Fields(held, "Canvas/Joystick", "FloatingTJoystick")["input"][0].get<double>(), 1, 1e-4);

    json released = State("released"), later = State("later");
    // The dumps are two frames apart and the release falls in the first of them. At 12 / 60 = 0.2
    // units a frame, up to 0.4 may still be covered.
    EXPECT_NEAR(X(released) - X(held), 0, 0.45) << "stopped at once";
    EXPECT_NEAR(X(later), X(released), 0.01);
    EXPECT_FALSE(Get(released, "Canvas/Joystick/Background", "active").get<bool>());
    EXPECT_EQ(Fields(released, "Player", "PlayerControllerActor")["moving"], false);

    // Compared with "later", the last dump before the small drag began.
    EXPECT_NEAR(X(State("deadZone")), X(later), 0.01);

    json keysStart = State("keysStart"), keysHeld = State("keysHeld");
    EXPECT_NEAR(X(keysHeld) - X(keysStart), 12 * 2, 0.8);
    EXPECT_NEAR(X(State("keysLater")) - X(State("keysReleased")), 0, 0.01);

    EXPECT_FALSE(Get(State("won"), "Canvas/Joystick", "active").get<bool>()) << "hidden at game over";
}

// The pause button "II" sits at window (496, 202) in the 540x960 window, 56 pixels square; the
// pause panel's Resume at (270, 540). Each tap slides 30 pixels (past the joystick's dead zone)
// without leaving its button, as a finger does.
TEST_F(PlayerEndToEnd, TapsOnThePauseAndResumeButtonsDoNotMoveThePlayer) {
    // Starts play, as the joystick is hidden until then.
    Tap(T(30));
    Dump(T(50), "playing");
    // The button spans x from 468 to 524, so the slide from 472 to 502 stays inside it. The Resume
    // tap below slides from 255 to 285 in the same way.
    Pointer(T(60), "down", 472, 202);
    Pointer(T(62), "move", 502, 202);
    // Taken while the finger is still down: the game must not be paused yet, because the click
    // counts on release.
    Dump(T(90), "pressingPause");
    Pointer(T(92), "up", 502, 202);
    Dump(T(100), "paused");
    Pointer(T(110), "down", 255, 540);
    Pointer(T(112), "move", 285, 540);
    Pointer(T(130), "up", 285, 540);
    Dump(T(140), "resumed");
    Dump(T(170), "later");
    // A press on open ground that slides onto the pause button keeps steering and is no click.
    Pointer(T(180), "down", 300, 202);
    // The press begins well outside the button, so it belongs to the joystick. The 196-pixel slide
    // is longer than the ring's 110-pixel radius, which gives full deflection.
    Pointer(T(182), "move", 496, 202);
    Dump(T(240), "slidOntoPause");
    Pointer(T(242), "up", 496, 202);
    Dump(T(250), "slideReleased");
    // Runs to about frame 258, past the last dump at frame 250.
    Run run = Mechline({"--seconds", "4.3"});
    ASSERT_EQ(run.code, 0) << run.output;

    auto paused = [](const json& dump) {
        return Fields(dump, "PauseManager", "PauseManager")["isPaused"].get<bool>();
    };
    json playing = State("playing");
    ASSERT_TRUE(Get(playing, "Canvas/Joystick", "active").get<bool>());
    // All four moments are compared with the same dump from before the first press, so even a slow
    // drift over both taps would show.
    for (const char* name : {"pressingPause", "paused", "resumed", "later"}) {
        SCOPED_TRACE(name);
        json dump = State(name);
        EXPECT_NEAR(X(dump), X(playing), 0.01) << "the player has not moved";
        EXPECT_NEAR(Z(dump), Z(playing), 0.01);
        EXPECT_FALSE(Get(dump, "Canvas/Joystick/Background", "active").get<bool>()) << "no ring";
    }
    EXPECT_FALSE(paused(State("pressingPause")));
    EXPECT_TRUE(paused(State("paused")));
    EXPECT_TRUE(Get(State("paused"), "Canvas/Pnl_Pause", "active").get<bool>());
    EXPECT_FALSE(paused(State("resumed")));
    EXPECT_FALSE(Get(State("resumed"), "Canvas/Pnl_Pause", "active").get<bool>());

    json slid = State("slidOntoPause");
    EXPECT_TRUE(Get(slid, "Canvas/Joystick/Background", "active").get<bool>());
    // About 58 frames at 12 units per second is over 11 units, so a limit of 5 leaves ample room.
    EXPECT_GT(X(slid) - X(State("later")), 5) << "steered right at full deflection for about a second";
    EXPECT_FALSE(paused(State("slideReleased"))) << "the release on the button is no click";
}

TEST_F(PlayerEndToEnd, ALevelRaisesTheCashToFiveHundredAtLeast) {
    for (auto [before, after] : {std::pair{120, 500}, std::pair{800, 800}}) {
        // The timeline still holds the events of the previous pass, so it is emptied before the
        // next run.
        timeline = json::array();
        Dump(T(20), "cash");
        // The cash has to be set before the level applies its rule; if it came later, 120 would
        // remain in the dump.
        Run run =
            Mechline({"--seconds", "0.5", "--exec", "set PlayerManager.cashCount " + std::to_string(before)});
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(Fields(State("cash"), "PlayerManager", "PlayerManager")["cashCount"], after) << before;
    }
}

// A broken level must not end the program: it exits with code 0, names the fault in its output and
// stays on the home menu.
TEST_F(PlayerEndToEnd, BrokenLevelsAreNamedAndTheGameWaitsOnTheHomeMenu) {
    for (auto [level, message] :
         {std::pair{"Bare", "testlevels/BareLevel.json: the level has no LevelSpecial"},
          std::pair{"NoPool", "testlevels/NoPoolLevel.json: LevelSpecial.poolHolder is not set"}}) {
        // Rewrites the test's own main scene, replacing the Flat level chosen by the constructor.
        UseLevel(level);
        timeline = json::array();
        Dump(T(60), "broken");
        Run run = Mechline({"--seconds", "1.5"});
        ASSERT_EQ(run.code, 0) << run.output;
        // Only the start of the message is searched for, so any text that follows it does not
        // matter.
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        json broken = State("broken");
        // Both menus are checked, since the home menu could also be showing with the in-game one
        // opened as well.
        EXPECT_TRUE(Get(broken, "Canvas/Menu_Home", "active").get<bool>());
        EXPECT_FALSE(Get(broken, "Canvas/Menu_InGame", "active").get<bool>());
    }
}

}  // namespace

#endif
