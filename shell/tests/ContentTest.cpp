// The game's own content: the main scene and every level asset it lists load and fit together.
#include <gtest/gtest.h>

#include <set>

#include "framework/CoreManager.h"
#include "host/camera/CameraComponents.h"
#include "host/core/ComponentType.h"
#include "host/gfx/GfxComponents.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/SceneComponents.h"
#include "host/ui/UiComponents.h"
#include "shell/ShellComponents.h"
#include "shell/tests/ShellFixture.h"

#ifdef MECHLINE_HAS_APP
#include "app/Registration.h"
#endif

namespace shelltest {
namespace {

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host::RegisterSceneComponents();
        host::RegisterGfxComponents();
        host::RegisterCameraComponents();
        host::RegisterUiComponents();
        host::ComponentRegistry::Register<Vantoro::ManagerFramework::CoreManager>();
        shell::RegisterShellComponents();
#ifdef MECHLINE_HAS_APP
        // The main scene holds the game's own components and the rest of the host's.
        app::RegisterAllComponents();
#endif
    }
    ~ContentTest() override {
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(ContentTest, MainSceneListsEveryLevelWithItsNameTemplateAndActor) {
    ShellWorld s(dir);
    host::AssetLibrary assets(s.world, MECHLINE_ASSETS_DIR);
    assets.LoadScene(std::filesystem::path(MECHLINE_ASSETS_DIR) / "scenes" / "main.json");
    auto* levels = s.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->tutorialLevels.size(), 2u);
    ASSERT_EQ(levels->orderedLevels.size(), 3u);
    ASSERT_EQ(levels->randomLevels.size(), 3u);
    std::set<std::string> names;
    for (const auto* list : {&levels->tutorialLevels, &levels->orderedLevels, &levels->randomLevels}) {
        for (const LevelRef& level : *list) {
            ASSERT_TRUE(level) << level.path;
            EXPECT_EQ(level->name, Level::NameFromPath(level.path));
            EXPECT_NE(dynamic_cast<Game::Helpers::GameLevel*>(level.get()), nullptr) << level.path;
            ASSERT_TRUE(level->prefab_Level) << level.path;
            EXPECT_EQ(level->prefab_Level.Get()->name(), level->name);
            EXPECT_NE(level->prefab_Level.Get()->GetComponent<Game::Actors::GameLevelActor>(), nullptr)
                << level.path;
            names.insert(level->name);
        }
    }
    EXPECT_EQ(names.size(), 8u) << "every level has its own name";
    // The scene starts on the home menu with the first tutorial level built.
    s.world.Frame(kFrame);
    auto* ui = s.world.FindObjectOfType<GameUiActor>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->selectedMenu(), ui->menu_Home.Get());
    EXPECT_EQ(ui->txt_Level->text, "LEVEL 1");
    EXPECT_EQ(ui->txtCurrency->text, "100");
    ASSERT_NE(levels->levelObject(), nullptr);
    EXPECT_EQ(levels->levelObject()->name(), "Tutorial_01");
}

TEST_F(ContentTest, LevelFieldsRefuseOtherAssetTypesAndNameBrokenFiles) {
    ShellWorld s(dir);
    host::AssetLibrary assets(s.world, MECHLINE_ASSETS_DIR);
    s.Build({});
    auto read = [&](const char* path) {
        host::Json value = path;
        struct Reader : host::FieldReader {
            explicit Reader(host::AssetLibrary& a) : lib(a) {}
            host::Ref<host::GameObject> ObjectRef(const host::Json&) override { return {}; }
            host::Ref<host::Component> ComponentRef(const host::Json&, bool (*)(const host::Component*),
                                                    std::string_view) override {
                return {};
            }
            host::AssetResolver* assets() override { return &lib; }
            host::AssetLibrary& lib;
        } reader(assets);
        LevelRef out;
        host::FieldTraits<LevelRef>::Read(out, value, reader);
        return out;
    };
    LevelRef ok = read("levels/Random_B.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->name, "Random_B");
    EXPECT_TRUE(ok->useFog);
    EXPECT_EQ(ok->fogSettings.fogMode, host::FogMode::ExponentialSquared);
    EXPECT_THROW(read("levels/materials/sky_day.json"), host::FieldError);
    EXPECT_THROW(read("levels/Nowhere.json"), host::FieldError);
}

}  // namespace
}  // namespace shelltest
