// Test components and assets for the scene layer's tests (besides the demo components), and a fixture that
// loads text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/DemoComponents.h"
#include "host/core/ComponentType.h"
#include "host/core/World.h"
#include "host/scene/Asset.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/Material.h"
#include "host/scene/SceneComponents.h"

namespace scenetest {

// Records its hooks in a shared log, and what it saw of its references at creation.
class Probe : public host::Component {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    int32_t count = 0;
    host::Ref<host::GameObject> other;
    host::Ref<Probe> peer;
    host::TemplateRef prefab;
    bool sawOther = false;

    void OnInit() override {
        sawOther = other.alive();
        Log().push_back("init " + gameObject().Path());
    }
    void OnBegin() override { Log().push_back("begin " + gameObject().Path()); }
    MECH_FIELDS(Probe, host::Component, MECH_FIELD(count), MECH_FIELD(other), MECH_FIELD(peer),
                MECH_FIELD(prefab))
};

// Runs before every other Probe.
class EarlyProbe : public Probe {
public:
    static constexpr int kExecutionOrder = -100;
    MECH_FIELDS(EarlyProbe, Probe)
};

// Refuses a limit below 1 once its fields are set.
class Checked : public host::Component {
public:
    int32_t limit = 1;
    void CheckFields() const {
        if (limit < 1) throw host::FieldError("limit: " + std::to_string(limit) + " must be above 0");
    }
    MECH_FIELDS(Checked, host::Component, MECH_FIELD(limit))
};

struct TestLevel {
    std::string levelName;
    host::TemplateRef level;
    host::MaterialRef look;
    host::Ref<host::GameObject> anchor;
    host::Asset<TestLevel> next;
    std::string loadedFrom;  // told by the library
    void OnAssetLoaded(std::string_view path) { loadedFrom = path; }
    static const host::FieldTable& Fields() {
        using FieldOwner = TestLevel;
        static const host::FieldTable t =
            host::FieldTable::Plain<TestLevel>({MECH_FIELD(levelName), MECH_FIELD(level), MECH_FIELD(look),
                                                MECH_FIELD(anchor), MECH_FIELD(next)});
        return t;
    }
};

// A level asset of a class of its own, which level fields take too.
struct TestBossLevel : TestLevel {
    using AssetBase = TestLevel;
    int32_t bosses = 0;
    static const host::FieldTable& Fields() {
        using FieldOwner = TestBossLevel;
        static const host::FieldTable t =
            host::FieldTable::Of<TestBossLevel, TestLevel>({MECH_FIELD(bosses)});
        return t;
    }
};

inline void RegisterTestTypes() {
    host::RegisterSceneComponents();
    demo::RegisterDemoComponents();
    host::ComponentRegistry::Register<Probe>();
    host::ComponentRegistry::Register<EarlyProbe>();
    host::ComponentRegistry::Register<Checked>();
    host::AssetRegistry::Register<TestLevel>();
    host::AssetRegistry::Register<TestBossLevel>();
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : assets(world, MECHLINE_SCENE_TEST_DATA) {
        RegisterTestTypes();
        Probe::Log().clear();
    }
    host::Scene& Load(const std::string& text) { return assets.LoadSceneText(text, "test.json"); }
    // The message of the SceneLoadError the text raises (empty when it loads).
    std::string LoadError(const std::string& text) {
        try {
            Load(text);
        } catch (const host::SceneLoadError& e) {
            return e.what();
        }
        return {};
    }
    int CountLive() {
        int n = 0;
        world.VisitObjects(true, [&](host::GameObject& o) {
            n += o.destroying() ? 0 : 1;
            return true;
        });
        return n;
    }

    host::World world;
    host::AssetLibrary assets;
};

}  // namespace scenetest
