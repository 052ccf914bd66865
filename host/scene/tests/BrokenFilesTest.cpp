/*
 * Checks that bad scene data is refused with a useful message and leaves the world as it was. A
 * table of small broken files drives the main test; others cover extreme nesting, a failed load
 * over a running scene, random edits of valid files, and links that lead out of the assets folder.
 * Most of them go through the SceneTest fixture, while the last two build their own World and
 * AssetLibrary.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "SceneTestSupport.h"

using namespace host;
using namespace scenetest;

namespace {

// One broken file and what its error must say. The parts are matched as substrings, so a case can
// check the file, path and field without fixing the rest of the wording.
struct BrokenCase {
    // Shown by SCOPED_TRACE when the case fails, so it should tell the cases apart.
    const char* name;
    const char* text;
    std::vector<std::string> message;  // each must appear in the error
};

// Each case breaks one thing, so that the expected error is the first one met. To add a case, keep
// the rest of its text valid: an unknown component, for example, stops pass one before any field
// value is read, and would hide a bad value in the same file.
const std::vector<BrokenCase>& Cases() {
    // Some numbers sit just past a limit. The largest float is about 3.4e38, so 1e39 is a valid
    // JSON number that no float can hold; layer 40 is above 31; mode 3 follows Done = 2, the last
    // name. The override cases use templates/room.json, whose copy has Crate/Inner but no
    // Crate/Lid.
    static const std::vector<BrokenCase> cases = {
        {"not json", R"({"objects": [)", {"test.json: not JSON"}},
        {"not an object", R"([1, 2])", {"test.json: a scene file is an object"}},
        {"no objects", R"({"scene": "A"})", {"needs an \"objects\" list"}},
        {"a template given as a scene",
         R"({"name": "Robot", "components": []})",
         {"test.json: this is a template"}},
        {"unknown scene member", R"({"objects": [], "objcts": []})", {"unknown scene member \"objcts\""}},
        {"unknown component",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"test.json: A/B: unknown component type 'Nope'"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cout": 1}}]}]})",
         {"test.json: A: Probe has no field 'cout'"}},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "three"}}]}]})",
         {"test.json: A: Probe.count: expected an integer, got \"three\""}},
        {"wrong vector",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"offset": [1, 2]}}]}]})",
         {"A: DemoCounter.offset: expected [x, y, z]"}},
        {"unknown enumeration name",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"mode": "Finished"}}]}]})",
         {"test.json: A: DemoCounter.mode: unknown DemoMode \"Finished\" (one of Idle = 0, Counting = 1, "
          "Done = 2)"}},
        {"enumeration number out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"mode": 3}}]}]})",
         {"test.json: A: DemoCounter.mode: 3 is not a DemoMode"}},
        {"enumeration of another kind",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"mode": true}}]}]})",
         {"test.json: A: DemoCounter.mode: expected a name or a number, got true"}},
        {"dangling path",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "A/Nope"}}]}]})",
         {"test.json: A: Probe.other: no object at 'A/Nope' in this file"}},
        {"dangling id",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "@ghost"}}]}]})",
         {"A: Probe.other: no object with id 'ghost'"}},
        {"component missing on object",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"peer": "B"}}]}, {"name": "B"}]})",
         {"A: Probe.peer: B has no Probe component"}},
        {"component of another class",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"peer": "B#Spin"}}]},
                         {"name": "B", "components": [{"type": "Spin"}]}]})",
         {"A: Probe.peer: B#Spin is not a Probe"}},
        {"missing template",
         R"({"objects": [{"name": "A", "template": "templates/none.json"}]})",
         {"test.json: A: template:", "asset 'templates/none.json' does not exist"}},
        {"broken template",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"prefab": "templates/bad.json"}}]}]})",
         {"test.json: A: Probe.prefab: template 'templates/bad.json' does not load",
          "templates/bad.json: Bad: Probe.count"}},
        {"template containing itself",
         R"({"objects": [{"name": "A", "template": "templates/loop.json"}]})",
         {"templates/loop.json: the template contains itself"}},
        {"data asset as a template",
         R"({"objects": [{"name": "A", "template": "materials/red.json"}]})",
         {"test.json: A: template:", "materials/red.json: is a data asset (Material), not a template"}},
        {"missing material",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"material": "materials/blue.json"}}]}]})",
         {"A: DemoCounter.material: asset 'materials/blue.json' does not load"}},
        {"asset path leaving the folder",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"prefab": "../../x.json"}}]}]})",
         {"A: DemoCounter.prefab:", "must stay inside the assets folder"}},
        {"unknown object member",
         R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})",
         {"test.json: A: unknown object member \"postion\""}},
        {"bad transform",
         R"({"objects": [{"name": "A", "transform": {"position": "here"}}]})",
         {"test.json: A: transform.position: expected [x, y, z]"}},
        {"duplicate id",
         R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         {"test.json: B: id 'x' is used twice"}},
        {"persistent child",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "dontDestroyOnLoad": true}]}]})",
         {"A/B: \"dontDestroyOnLoad\" is only for root objects"}},
        {"override of an object the instance does not have",
         R"({"objects": [{"name": "A", "template": "templates/room.json",
                          "overrides": [{"path": "Crate/Lid", "active": false}]}]})",
         {"test.json: A: override: no object 'Crate/Lid' inside the instance"}},
        {"override without a path",
         R"({"objects": [{"name": "A", "template": "templates/room.json", "overrides": [{"active": false}]}]})",
         {"test.json: A: an override needs a \"path\" inside the instance"}},
        {"override renaming",
         R"({"objects": [{"name": "A", "template": "templates/room.json",
                          "overrides": [{"path": "Crate", "name": "Chest"}]}]})",
         {"test.json: A: unknown override member \"name\""}},
        {"overrides on a plain object",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}], "overrides": [{"path": "B", "active": false}]}]})",
         {"test.json: A: \"overrides\" is only for template instances"}},
        {"bad value in an override",
         R"({"objects": [{"name": "A", "template": "templates/room.json",
                          "overrides": [{"path": "Crate/Inner", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]}]})",
         {"test.json: A/Crate/Inner: Probe.count: expected an integer"}},
        {"bad layer",
         R"({"objects": [{"name": "A", "layer": 40}]})",
         {"A: \"layer\" must be an integer from 0 to 31"}},
        {"object field naming a component",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "A#Probe"}}]}]})",
         {"A: Probe.other: an object reference cannot name a component"}},
        {"float out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"quitAfter": 1e39}}]}]})",
         {"test.json: A: DemoCounter.quitAfter: expected a number within float range, got 1e+39"}},
        {"vector element out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"offset": [0, -1e39, 0]}}]}]})",
         {"test.json: A: DemoCounter.offset: expected a number within float range"}},
        {"position out of range",
         R"({"objects": [{"name": "A", "transform": {"position": [1e39, 0, 0]}}]})",
         {"test.json: A: transform.position: expected a number within float range"}},
        {"key given twice",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1, "count": 2}}]}]})",
         {"test.json: the key \"count\" appears twice in one object"}},
        {"member given twice",
         R"({"objects": [], "objects": []})",
         {"test.json: the key \"objects\" appears twice"}},
        {"a value its class refuses",
         R"({"objects": [{"name": "A", "components": [{"type": "Checked", "fields": {"limit": 0}}]}]})",
         {"test.json: A: Checked.limit: 0 must be above 0"}},
        {"a value its class refuses, on a later object",
         R"({"objects": [{"name": "A", "components": [{"type": "Checked", "fields": {"limit": 2}}]},
                         {"name": "B", "components": [{"type": "Probe", "fields": {"count": 1}},
                                                      {"type": "Checked", "fields": {"limit": -4}}]}]})",
         {"test.json: B: Checked.limit: -4 must be above 0"}},
        {"list element",
         R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "fields": {"history": [1, "x"]}}]}]})",
         {"A: DemoCounter.history: [1]: expected an integer"}},
    };
    return cases;
}

// The cases share one world, so the log is cleared and the live objects are counted anew before
// each load. A case that changed the world would otherwise disturb the next one.
TEST_F(SceneTest, BrokenFilesFailWithFilePathAndField) {
    for (const BrokenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Probe::Log().clear();
        int before = CountLive();
        // LoadError gives the message as text, and an empty string means that the file loaded.
        std::string error = LoadError(c.text);
        // An ASSERT ends the whole test, so the cases after one that loads by mistake are not run.
        // The EXPECT checks below let the loop go on.
        ASSERT_FALSE(error.empty()) << "loaded";
        for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
        // Nothing of the file is left in the world and nothing ran.
        world.Frame(1.0f / 60);
        EXPECT_EQ(CountLive(), before);
        EXPECT_TRUE(Probe::Log().empty());
    }
}

// The nesting must be stopped while the text is being parsed, before SceneReader sees it; its own
// limit concerns nested objects and has a different message.
TEST_F(SceneTest, DeeplyNestedFilesAreRefusedWhileReading) {
    // 100000 opening and as many closing brackets form valid JSON, so depth is the only thing
    // wrong with it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The first text is nothing but brackets, the second hides them in the value of a field. The
    // closing "}}]}]}" ends, in order, the fields, the component, the component list, object A,
    // the object list and the file.
    for (const std::string& text : {deep, R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                                       "fields": {"count": )" +
                                              deep + "}}]}]}"}) {
        std::string error = LoadError(text);
        // Only the first 200 characters of the error are printed on failure, in case it quotes the
        // huge input.
        EXPECT_NE(error.find("test.json: nested deeper than"), std::string::npos) << error.substr(0, 200);
    }
}

// The second file fails on its component type, when the object "New" has already been created. So
// the test covers both halves: the half-built object is gone and the earlier scene is still there.
TEST_F(SceneTest, FailedLoadLeavesThePreviousSceneRunning) {
    Load(R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
    EXPECT_FALSE(LoadError(R"({"objects": [{"name": "New", "components": [{"type": "Nope"}]}]})").empty());
    // A frame runs between the failed load and the lookups, so a scene change left pending by
    // mistake would have taken effect by then.
    world.Frame(1.0f / 60);
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_EQ(world.Find("New"), nullptr);
}

// Mutated scene texts: the loader either loads or throws SceneLoadError; it never crashes or
// throws anything else.
TEST(SceneLoaderFuzz, MutatedInputsNeverCrash) {
    // This is a plain TEST without the SceneTest fixture, so it registers the component types
    // itself before any scene names them.
    RegisterTestTypes();
    // Both seeds are meant to load unedited, so an edit starts from a file that gets deep into the
    // loader. The first mixes paths, an id, a "path#Type" reference, lists, an enumeration and a
    // template instance; the second has a persistent root and a spawner that refers to a template
    // and to its own object.
    const std::string seeds[] = {
        R"({"scene": "F", "objects": [{"name": "A", "id": "a", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
           "components": [{"type": "DemoCounter", "fields": {"target": "A/B", "spinner": "A/B#Spin", "watched": ["@a"],
           "history": [1, 2], "tint": [1, 0, 0], "facing": [0, 0, 0, 1], "mode": 1, "label": "x", "prefab": "templates/box.json"}}],
           "children": [{"name": "B", "components": [{"type": "Spin"}, {"type": "Probe", "fields": {"peer": "A/B"}}]},
                        {"name": "C", "template": "templates/box.json"}]}]})",
        R"({"objects": [{"name": "M", "dontDestroyOnLoad": true, "components": [{"type": "DemoSpawner",
           "fields": {"prefab": "templates/self.json", "parent": "M", "spawned": [null]}}]}]})",
    };
    // Mostly JSON punctuation, digits and the letters of true, false and null, plus the "#", "@"
    // and "/" of references. Inserted characters are thus likely to change the structure or a
    // reference instead of just breaking the parse.
    const std::string alphabet = "{}[]\":,0123456789-.eE truefalsnul#@/AaBbMx\\\n";
    // The fixed seed makes each run repeat the same edits. mt19937 gives the same numbers on every
    // platform, and taking them with % avoids the standard distributions, whose results may differ
    // between libraries.
    std::mt19937 rng(20240601);
    int loaded = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        // Even rounds edit the first seed and odd rounds the second, 1500 each.
        std::string text = seeds[i % 2];
        // rng() % 6 is 0 to 5, so a text gets 1 to 6 edits, each working on the result of the one
        // before.
        int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // The + 1 lets the position be the end of the text, where inserting and erasing are
            // still valid. Replacing and copying need a real character there, so those cases test
            // for it.
            size_t at = rng() % (text.size() + 1);
            switch (rng() % 4) {
                case 0:  // delete a span
                    // Removes 0 to 7 characters; erase stops at the end of the text by itself.
                    text.erase(std::min(at, text.size()), rng() % 8);
                    break;
                case 1:  // insert a character
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())),
                                alphabet[rng() % alphabet.size()]);
                    break;
                case 2:  // replace with a random byte
                    // Takes any byte value, so the text can also contain zero bytes and invalid
                    // UTF-8.
                    if (at < text.size()) text[at] = static_cast<char>(rng() % 256);
                    break;
                case 3:  // duplicate a span
                    // Inserts a copy of up to 15 characters in front of the originals, which can
                    // double a bracket, a number or part of a key.
                    if (at < text.size()) text.insert(at, text.substr(at, rng() % 16));
                    break;
            }
        }
        // A new world and library for each text, so what one round loads cannot affect the next
        // and a failure depends on its own text alone.
        World world;
        AssetLibrary assets(world, MECHLINE_SCENE_TEST_DATA);
        try {
            assets.LoadSceneText(text, "fuzz.json");
            ++loaded;
            // A file that loads must also survive a frame, in which its components get to run with
            // the edited values.
            world.Frame(1.0f / 60);
        } catch (const SceneLoadError&) {
            ++refused;
        }
    }
    // Guards the test itself: if the edits broke every text, or none of them, one side of the
    // loader would go untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace

namespace {

// A link inside the assets folder may lead anywhere on the disk: one that stays inside loads,
// one that leaves is refused, naming the asset.
TEST(AssetLinks, AnAssetReachedThroughALinkOutOfTheFolderIsRefused) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer and the name is final
    // only after the call. The paths below are therefore built after it.
    std::string scratch = (fs::temp_directory_path() / "mechline-assets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    const fs::path root = fs::path(scratch) / "assets";
    // Outside the assets folder but still inside the scratch folder, so the cleanup at the end
    // removes it too.
    const fs::path outside = fs::path(scratch) / "elsewhere";
    fs::create_directories(root / "templates");
    fs::create_directories(outside);
    const std::string probe = R"({"name": "Thing"})";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the library reads it.
    std::ofstream(root / "templates" / "Thing.json") << probe;
    std::ofstream(outside / "Stolen.json") << probe;
    // A relative target is resolved from the link's own folder, so this one leads to
    // templates/Thing.json.
    fs::create_symlink("Thing.json", root / "templates" / "Alias.json");
    // Two ways out of the folder: here the file itself is a link, and on the next line a folder on
    // the way to it is.
    fs::create_symlink(outside / "Stolen.json", root / "templates" / "Stolen.json");
    fs::create_directory_symlink(outside, root / "more");

    World world;
    AssetLibrary assets(world, root);
    // The names are given without ".json", and the library finds the files all the same.
    EXPECT_TRUE(assets.Template("templates/Thing").alive());
    EXPECT_TRUE(assets.Template("templates/Alias").alive());
    // A file reached through a link inside the folder is the file itself, loaded once.
    fs::create_directory_symlink("templates", root / "sub");
    // Comparing the pointers shows that the same stored object comes back, not an equal second
    // copy.
    EXPECT_EQ(assets.Template("templates/Alias").Get(), assets.Template("templates/Thing").Get());
    EXPECT_EQ(assets.Template("sub/Thing").Get(), assets.Template("templates/Thing").Get());
    // "sub/Alias" passes through a folder link and then a file link, yet the template is known by
    // the path of the real file.
    EXPECT_EQ(assets.TemplatePathOf(*assets.Template("sub/Alias").Get()), "templates/Thing.json");
    for (const char* path : {"templates/Stolen.json", "more/Stolen.json"}) {
        try {
            assets.Locate(path);
            // Reached only if Locate returns; the failure is recorded and the loop goes on to the
            // second path.
            ADD_FAILURE() << path << " was read";
        } catch (const SceneLoadError& e) {
            // The message must quote the path as it was asked for, not the place the link leads
            // to, so that the reference can be found in the data.
            EXPECT_NE(std::string(e.what()).find(std::string("asset '") + path + "'"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("leads out of the assets folder"), std::string::npos)
                << e.what();
        }
    }
    // remove_all deletes links themselves and does not follow them, so the order in which it meets
    // them does not matter.
    fs::remove_all(scratch);
}

}  // namespace
