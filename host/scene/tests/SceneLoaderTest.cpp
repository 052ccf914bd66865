/*
 * Loads scenes, templates and data assets from JSON and checks the objects, references and errors
 * that result. Scene tests pass text to Load and then look objects up by path in the world, while
 * asset tests ask the shared assets store directly and compare addresses to see that a file is
 * loaded once. Several tests follow references through copies of templates, where each copy must
 * refer to its own parts and the stored template must stay as it was. Hooks that belong to the
 * first frame need a world.Frame call after loading.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "host/scene/ObjectPath.h"

using namespace host;
using namespace scenetest;

namespace {

// The references use different spellings: "@zone" by id, an object with a "ref" path, and a path
// with "#EarlyProbe" for a component. Managers refers forward to HeadZone, which is read later,
// and HeadZone refers back, so references cannot be resolved while objects are still being read.
const char* kScene = R"({
  "scene": "Factory",
  "objects": [
    {"name": "Managers", "dontDestroyOnLoad": true,
     "components": [{"type": "EarlyProbe", "fields": {"other": "@zone"}}]},
    {"name": "Level", "tag": "LvDoor", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "Zones", "children": [
         {"name": "HeadZone", "id": "zone", "components": [
           {"type": "Probe", "fields": {"other": {"ref": "Level/Zones/Hidden"}, "peer": "Managers#EarlyProbe", "count": 3}}]},
         {"name": "Hidden", "active": false, "components": [{"type": "Probe", "enabled": false}]}
       ]},
       {"name": "Crate", "template": "templates/box.json", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "Probe", "fields": {"count": 9}}]}
     ]}
  ]})";

TEST_F(SceneTest, BuildsObjectsComponentsFieldsAndReferences) {
    Scene& scene = Load(kScene);
    EXPECT_EQ(scene.name, "Factory");
    GameObject* level = FindObjectByPath(world, "Level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->tag(), "LvDoor");
    EXPECT_EQ(level->layer(), 3);
    EXPECT_EQ(level->transform().localPosition(), (Vec3{1, 2, 3}));
    // The angle gets a tolerance, while position and scale must come back exactly.
    EXPECT_NEAR(level->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(level->transform().localScale(), (Vec3{2, 2, 2}));

    GameObject* zone = FindObjectByPath(world, "Level/Zones/HeadZone");
    GameObject* hidden = FindObjectByPath(world, "Level/Zones/Hidden");
    GameObject* managers = FindObjectByPath(world, "Managers");
    ASSERT_TRUE(zone && hidden && managers);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Probe>()->enabled());
    // The dontDestroyOnLoad flag moves the object out of the loaded scene and into the one for
    // persistent objects.
    EXPECT_EQ(managers->sceneId(), World::kDontDestroyOnLoadScene);

    auto* p = zone->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->other.Get(), hidden);
    EXPECT_EQ(p->peer.Get(), managers->GetComponent<EarlyProbe>());
    EXPECT_EQ(managers->GetComponent<EarlyProbe>()->other.Get(), zone);
    // References were resolved before any creation hook ran.
    EXPECT_TRUE(p->sawOther);
    EXPECT_TRUE(managers->GetComponent<EarlyProbe>()->sawOther);
}

// Crate mixes two sources: its tag comes from the template, while its name, position and count of
// 9 come from the scene. Naming a component class that the template already has changes that
// component and does not add a second one.
TEST_F(SceneTest, TemplateInstancesCopyTheTreeAndTakeOverrides) {
    Load(kScene);
    GameObject* crate = FindObjectByPath(world, "Level/Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->tag(), "Collectible");
    EXPECT_EQ(crate->transform().localPosition(), (Vec3{0, 1, 0}));
    ASSERT_EQ(crate->GetComponents<Probe>().size(), 1u);  // overridden, not added
    auto* p = crate->GetComponent<Probe>();
    EXPECT_EQ(p->count, 9);
    GameObject* inner = FindObjectByPath(world, "Level/Crate/Inner");
    ASSERT_TRUE(inner);
    // References inside the template point into the copy.
    EXPECT_EQ(p->other.Get(), inner);
    EXPECT_EQ(inner->GetComponent<Probe>()->peer.Get(), p);
    // The stored template stays out of the world's queries.
    GameObject& stored = assets.LoadTemplate("templates/box.json");
    EXPECT_NE(&stored, crate);
    EXPECT_EQ(FindObjectByPath(world, "Box"), nullptr);
    // The store can still tell which file a template object came from.
    EXPECT_EQ(assets.TemplatePathOf(stored), "templates/box.json");
}

// A level is a blueprint instance whose parts are instances of area templates: references from
// a file into the copies of its instances (at any depth) land on those copies, and survive
// being copied again.
TEST_F(SceneTest, ReferencesReachIntoTheChildrenOfInstancesAtAnyDepth) {
    // Level's fields name objects inside West and East, which exist only once those templates have
    // been copied. References must therefore wait until the instances below are built.
    Load(R"({"objects": [
      {"name": "Level", "components": [{"type": "Probe", "fields": {
         "other": "Level/East/Crate/Inner", "peer": "Level/West/Crate/Inner#Probe"}}],
       "children": [{"name": "West", "template": "templates/room.json"},
                    {"name": "East", "template": "templates/annex.json"}]}]})");
    GameObject* level = FindObjectByPath(world, "Level");
    GameObject* westInner = FindObjectByPath(world, "Level/West/Crate/Inner");
    GameObject* eastInner = FindObjectByPath(world, "Level/East/Crate/Inner");
    ASSERT_TRUE(level && westInner && eastInner);
    // Both rooms have a Crate/Inner at the same relative path; if they were one object, the checks
    // below could not tell a reference into the wrong copy.
    ASSERT_NE(westInner, eastInner);
    auto* p = level->GetComponent<Probe>();
    EXPECT_EQ(p->other.Get(), eastInner);
    EXPECT_EQ(p->peer.Get(), westInner->GetComponent<Probe>());
    // Each copy's own references point into itself, also through an instance of an instance.
    for (const char* room : {"Level/West", "Level/East"}) {
        GameObject* r = FindObjectByPath(world, room);
        GameObject* inner = FindChildByPath(*r, "Crate/Inner");
        ASSERT_TRUE(r && inner) << room;
        EXPECT_EQ(r->GetComponent<Probe>()->other.Get(), inner) << room;
        EXPECT_EQ(r->GetComponent<Probe>()->peer.Get(), inner->GetComponent<Probe>()) << room;
        // Inner refers back up to the Crate of its own room, so references in both directions must
        // stay within the copy.
        EXPECT_EQ(inner->GetComponent<Probe>()->peer.Get(),
                  FindChildByPath(*r, "Crate")->GetComponent<Probe>())
            << room;
    }
    EXPECT_EQ(FindObjectByPath(world, "Level/East")->GetComponent<Probe>()->count, 2);
    // A path through an instance that leads nowhere names the file and the field.
    std::string error = LoadError(R"({"objects": [
      {"name": "Level", "components": [{"type": "Probe", "fields": {"other": "Level/West/Crate/Lid"}}],
       "children": [{"name": "West", "template": "templates/room.json"}]}]})");
    EXPECT_NE(error.find("test.json: Level: Probe.other: no object at 'Level/West/Crate/Lid' in this file"),
              std::string::npos)
        << error;
}

// An instance sets what its template's children carry, by their path inside it, also through an
// instance of an instance: a tutorial switches off a button of the blueprint's station area.
TEST_F(SceneTest, AnInstanceOverridesItsTemplatesChildrenByPath) {
    // An override's path starts at the instance, so "Crate/Inner" means Level/East/Crate/Inner,
    // but a reference in its fields starts at the file's top, as "Level/Other#Probe" does. West
    // uses the same template without overrides and would show a change that leaked into the shared
    // one.
    Load(R"({"objects": [
      {"name": "Level", "children": [
        {"name": "Other", "components": [{"type": "Probe"}]},
        {"name": "East", "template": "templates/annex.json", "overrides": [
          {"path": "Crate", "tag": "Button", "layer": 4, "transform": {"position": [5, 0, 0]}},
          {"path": "Crate/Inner", "active": false,
           "components": [{"type": "Probe", "enabled": false, "fields": {"count": 5, "peer": "Level/Other#Probe"}}]}]},
        {"name": "West", "template": "templates/annex.json"}]}]})");
    GameObject* crate = FindObjectByPath(world, "Level/East/Crate");
    GameObject* inner = FindObjectByPath(world, "Level/East/Crate/Inner");
    ASSERT_TRUE(crate && inner);
    EXPECT_EQ(crate->tag(), "Button");
    EXPECT_EQ(crate->layer(), 4);
    EXPECT_EQ(crate->transform().localPosition(), (Vec3{5, 0, 0}));
    EXPECT_FALSE(inner->activeSelf());
    ASSERT_EQ(inner->GetComponents<Probe>().size(), 1u) << "overridden, not added";
    auto* probe = inner->GetComponent<Probe>();
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->count, 5);
    EXPECT_EQ(probe->peer.Get(), FindObjectByPath(world, "Level/Other")->GetComponent<Probe>())
        << "references in an override resolve in the file";
    EXPECT_EQ(crate->GetComponent<Probe>()->other.Get(), inner) << "the rest of the copy as it was";
    // The other instance of the same template, and the stored template, are untouched.
    GameObject* westInner = FindObjectByPath(world, "Level/West/Crate/Inner");
    ASSERT_TRUE(westInner);
    EXPECT_TRUE(westInner->activeSelf());
    EXPECT_TRUE(westInner->GetComponent<Probe>()->enabled());
    EXPECT_EQ(FindObjectByPath(world, "Level/West/Crate")->tag(), "Collectible");
    // Fetches the stored template again to see that switching off East's Inner did not reach it.
    GameObject& stored = assets.LoadTemplate("templates/annex.json");
    EXPECT_TRUE(FindChildByPath(stored, "Crate/Inner")->activeSelf());
    // A copy of the overriding object keeps its overrides.
    GameObject& copy = world.Instantiate(*FindObjectByPath(world, "Level/East"));
    GameObject* copiedInner = FindChildByPath(copy, "Crate/Inner");
    ASSERT_TRUE(copiedInner);
    EXPECT_FALSE(copiedInner->activeSelf());
    EXPECT_FALSE(copiedInner->GetComponent<Probe>()->enabled());
}

TEST_F(SceneTest, HooksRunInExecutionOrderOnlyAfterTheWholeFileLoaded) {
    Load(kScene);
    auto& log = Probe::Log();
    // Calling front on an empty log would be undefined, so the test stops here if no hook ran.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "init Managers");  // EarlyProbe, order -100
    // Hidden is inactive in the file, so its init hook must not run on load.
    EXPECT_EQ(std::count(log.begin(), log.end(), "init Level/Zones/Hidden"), 0);
    world.Frame(1.0f / 60);
    // Begin entries are looked for only after a frame, whereas the init entries above are there as
    // soon as Load returns.
    EXPECT_NE(std::find(log.begin(), log.end(), "begin Level/Zones/HeadZone"), log.end());
}

// The prefab field of the template names the template itself. Loading must end, and the field must
// give the stored object, not a second one loaded for the reference.
TEST_F(SceneTest, ATemplateMayReferenceItself) {
    GameObject& seed = assets.LoadTemplate("templates/self");
    EXPECT_EQ(seed.GetComponent<Probe>()->prefab.Get(), &seed);
}

TEST_F(SceneTest, LoadingANewSceneUnloadsTheOldOneButKeepsPersistentRoots) {
    Load(kScene);
    // This scene does not mention Managers, so finding it afterwards shows that it survived from
    // the first one.
    Load(R"({"objects": [{"name": "Menu"}]})");
    // The old scene is looked for only after a frame, so its removal need not be complete when
    // Load returns.
    world.Frame(1.0f / 60);
    EXPECT_EQ(FindObjectByPath(world, "Level"), nullptr);
    EXPECT_NE(FindObjectByPath(world, "Menu"), nullptr);
    EXPECT_NE(FindObjectByPath(world, "Managers"), nullptr);
}

TEST_F(SceneTest, DataAssetsLoadOnceWithTheirReferences) {
    auto level = assets.Load<TestLevel>("levels/one.json");
    EXPECT_EQ(level->levelName, "One");
    ASSERT_TRUE(level->level);
    // The level field holds a template, which is known by the name of its root object, "Box".
    EXPECT_EQ(level->level.Get()->name(), "Box");
    ASSERT_TRUE(level->look);
    EXPECT_EQ(level->look->shader, "Unlit/Color");
    EXPECT_EQ(level->look->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(level->look->floats.at("_Glossiness"), 0.25f);
    // The path without ".json" names the same asset, and the address must equal that of the
    // material the level already refers to.
    EXPECT_EQ(assets.Load<Material>("materials/red").get(), level->look.get());
    EXPECT_EQ(assets.Load<TestLevel>("levels/one.json").get(), level.get());
}

// The next field is declared for TestLevel, but its file holds a TestBossLevel. The object must be
// built as its real class, or the later request for the derived class could not return the same
// one.
TEST_F(SceneTest, AnAssetFieldTakesAssetsOfDerivedClasses) {
    auto before = assets.Load<TestLevel>("levels/next.json");
    EXPECT_EQ(before->loadedFrom, "levels/next.json");
    ASSERT_TRUE(before->next);
    EXPECT_EQ(before->next.path, "levels/boss.json");
    EXPECT_EQ(before->next->levelName, "Boss");
    EXPECT_EQ(before->next->loadedFrom, "levels/boss.json");
    ASSERT_TRUE(before->next->look);
    EXPECT_EQ(before->next->look->shader, "Unlit/Color");
    // One object, whichever class asks for it.
    auto boss = assets.Load<TestBossLevel>("levels/boss.json");
    EXPECT_EQ(boss->bosses, 2);
    // The cast brings both pointers to the base type, so that the comparison is about the object's
    // identity.
    EXPECT_EQ(static_cast<TestLevel*>(boss.get()), before->next.get());
    EXPECT_EQ(assets.Load<TestLevel>("levels/boss.json").get(), before->next.get());
    // A base-class asset is not one of the derived class.
    try {
        assets.Load<TestBossLevel>("levels/one.json");
        // Reached only if the load did not throw; without this the test would pass when nothing is
        // refused.
        ADD_FAILURE() << "a TestLevel loaded as a TestBossLevel";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("is a TestLevel, not a TestBossLevel"), std::string::npos)
            << e.what();
    }
}

TEST_F(SceneTest, BrokenDataAssetsAndPathsAreRefused) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Each file is requested as a TestLevel, so "not a Material" in the first row is about a field
    // inside that file, while "not a TestLevel" is about the request itself. The two paths that
    // leave the assets folder are refused for where they lead. The last message is nested: the
    // field's error carries the reason its template did not load.
    const Case cases[] = {
        {"levels/wrongtype.json", "is a TestLevel, not a Material"},
        {"levels/badref.json", "TestLevel.anchor: a data asset can reference templates, not scene objects"},
        {"levels/missing.json", "asset 'levels/missing.json' does not exist"},
        {"../tests/data/levels/one.json", "must stay inside the assets folder"},
        {"/etc/passwd", "must stay inside the assets folder"},
        {"materials/red.json", "is a Material, not a TestLevel"},
        {"levels/selftemplate.json",
         "TestLevel.level: template 'levels/selftemplate.json' does not load: levels/selftemplate.json: is a "
         "data asset (TestLevel), not a template"},
    };
    for (const Case& c : cases) {
        try {
            assets.Load<TestLevel>(c.path);
            // A load that succeeds is recorded as a failure, and the loop goes on to the remaining
            // rows.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.path << ": " << e.what();
        }
    }
}

}  // namespace
