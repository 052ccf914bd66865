// Panel rules of the menu actor and the level look it applies to the camera.
#include <gtest/gtest.h>

#include "host/gfx/RenderSettings.h"
#include "host/scene/Material.h"
#include "shell/tests/ShellFixture.h"

namespace shelltest {
namespace {

using Vantoro::Actors::MenuType;

// Drives the shell's menu actor through a ShellWorld and checks three things: which panels stay
// active when others open or close, what a level's look does to the camera, and which level number
// the header prints. Most tests call Build and then Frames, because the first status, and with it
// the home menu, only comes with the begin hooks. Results are read from the objects themselves
// (activeSelf, camera fields, text), not from events. The data directory belongs to the fixture
// and the ShellWorld is a local of the test body, so the world has closed its settings file before
// the directory is removed.
class MenuTest : public ::testing::Test {
protected:
    ~MenuTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = FreshDataDir();
};

TEST_F(MenuTest, OpeningAMenuClosesTheOpenSubMenuAndChild) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    auto sub = s.world.CreateObject("Sub").ref();
    auto child = s.world.CreateObject("Child").ref();
    s.ui->OpenPanel(sub, MenuType::SubMenu);
    s.ui->OpenPanel(child, MenuType::Child);
    EXPECT_TRUE(sub->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    // Called directly, so no level has to be played and lost to reach the fail menu.
    s.ui->ShowMenu_Fail();
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(s.VisibleMenu(), "fail");
    // Hiding the objects is not enough: the remembered selections must be dropped too, or a later
    // HidePanel would act on a panel that is already closed.
    EXPECT_EQ(s.ui->selectedSubMenu(), nullptr);
    EXPECT_EQ(s.ui->selectedChild(), nullptr);
    EXPECT_EQ(s.ui->selectedMenu(), s.ui->menu_Fail.Get());
}

TEST_F(MenuTest, OpeningASubMenuKeepsTheMenuAndClosesTheChild) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    auto sub1 = s.world.CreateObject("Sub1").ref();
    auto sub2 = s.world.CreateObject("Sub2").ref();
    auto child = s.world.CreateObject("Child").ref();
    s.ui->OpenPanel(sub1, MenuType::SubMenu);
    s.ui->OpenPanel(child, MenuType::Child);
    // Replaces sub1 at the same level and takes the child below it along, while the menu above
    // stays, which is why "home" is still visible at the end.
    s.ui->OpenPanel(sub2, MenuType::SubMenu);
    EXPECT_FALSE(sub1->activeSelf());
    EXPECT_TRUE(sub2->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(s.VisibleMenu(), "home");
}

TEST_F(MenuTest, HidePanelWithNothingOpenReturnsFalseAndChangesNothing) {
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    EXPECT_FALSE(s.ui->HidePanel(MenuType::SubMenu));
    EXPECT_FALSE(s.ui->HidePanel(MenuType::Child));
    // A number cast to the enum gets the same plain false as a level with nothing open.
    EXPECT_FALSE(s.ui->HidePanel(static_cast<MenuType>(7)));
    EXPECT_EQ(s.VisibleMenu(), "home");
    // The first call has the home menu to close and returns true. The repeat two lines down finds
    // nothing left and returns false.
    EXPECT_TRUE(s.ui->HidePanel(MenuType::Menu));
    EXPECT_EQ(s.VisibleMenu(), "");
    EXPECT_FALSE(s.ui->HidePanel(MenuType::Menu));
}

TEST_F(MenuTest, CreationHidesEveryMenu) {
    ShellWorld s(dir);
    s.Build({});
    // Creation hooks have run, begin hooks (and so the first status) not yet.
    EXPECT_EQ(s.VisibleMenu(), "");
    EXPECT_FALSE(s.Shown(s.ui->pnl_Header));
    EXPECT_FALSE(s.Shown(s.ui->obj_LevelCompleted));
}

TEST_F(MenuTest, LevelLookSwitchesOffLeaveTheCameraUntouched) {
    ShellWorld s(dir);
    s.Build({{{"L"}}, {}, {}});
    auto sky = std::make_shared<host::Material>();
    s.skybox->material = host::MaterialRef{"sky.json", sky};
    s.camera->clearFlags = host::CameraClearFlags::Depth;
    s.camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    // Colour and skybox are filled in but the change switches stay at their defaults, so the
    // values alone must have no effect.
    s.levels[0]->cameraSolidColor = {1, 0, 0, 1};
    s.levels[0]->skyboxMaterial = host::MaterialRef{"other.json", std::make_shared<host::Material>()};
    // Half a second of game time, well past the 0.15 s blend, so a blend started by mistake would
    // have finished and would show.
    s.Frames(30);
    EXPECT_EQ(s.camera->clearFlags, host::CameraClearFlags::Depth);
    EXPECT_EQ(s.camera->backgroundColor, (host::Color{0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(s.skybox->material.get(), sky.get());
    EXPECT_FALSE(host::RenderSettings::Of(s.world).skybox);
}

TEST_F(MenuTest, LevelLookBlendsTheBackgroundAndSetsTheSkyboxes) {
    ShellWorld s(dir);
    s.Build({{{"Solid"}, {"Sky"}}, {}, {}});
    // MakeLevels appends in list order, so index 0 is "Solid" and index 1 is "Sky".
    Level& solid = *s.levels[0];
    solid.changeSolidColor = true;
    solid.cameraSolidColor = {1, 0, 0, 1};
    Level& sky = *s.levels[1];
    sky.changeSkyboxMaterial = true;
    sky.skyboxMaterial = host::MaterialRef{"sky.json", std::make_shared<host::Material>()};
    sky.changeLightningSkyboxMaterial = true;
    sky.lightningSkyboxMaterial = host::MaterialRef{"env.json", std::make_shared<host::Material>()};
    // Starts on the opposite clear mode, so that the switch to a solid colour is visible.
    s.camera->clearFlags = host::CameraClearFlags::Skybox;
    s.camera->backgroundColor = {0, 0, 1, 1};

    // Two frames are 2/60 = 0.033 s, inside the 0.15 s blend: the clear mode has changed already,
    // the colour is still on its way from blue to red.
    s.Frames(2);
    EXPECT_EQ(s.camera->clearFlags, host::CameraClearFlags::SolidColor);
    EXPECT_NE(s.camera->backgroundColor, (host::Color{1, 0, 0, 1})) << "blends over 0.15 s";
    // Fourteen frames in all are 0.233 s, so the blend has ended and the colour must match
    // exactly.
    s.Frames(12);
    EXPECT_EQ(s.camera->backgroundColor, (host::Color{1, 0, 0, 1}));

    s.ui->BtnClick_Play();
    s.levelManager->Debug_LevelComplete();
    s.ui->BtnClick_Continue();
    // The checks below only mean something on the second level. No frame runs after Continue, so
    // the skyboxes have to be set at once, without a blend.
    ASSERT_EQ(s.BuiltLevelName(), "Sky");
    EXPECT_EQ(s.camera->clearFlags, host::CameraClearFlags::Skybox);
    EXPECT_EQ(s.skybox->material.get(), sky.skyboxMaterial.get());
    EXPECT_EQ(host::RenderSettings::Of(s.world).skybox.get(), sky.lightningSkyboxMaterial.get());
}

TEST_F(MenuTest, HeaderShowsLevelPlusOne) {
    // The value is written and the store closed before the ShellWorld exists, because its
    // constructor opens the same file through the same shared store.
    host::SettingsStore::Shared().Open(dir / "settings.db");
    host::SettingsStore::Shared().Set("__ENTITY(GameData)#default", R"({"Level":11})");
    host::SettingsStore::Shared().Close();
    ShellWorld s(dir);
    s.Build(StandardLists());
    s.Frames(1);
    // The stored level counts from zero: 11 is shown as 12.
    EXPECT_EQ(s.ui->txt_Level->text, "LEVEL 12");
    EXPECT_EQ(s.game->gameData()->LastLevels, std::vector<std::string>{}) << "an absent list stays empty";
}

}  // namespace
}  // namespace shelltest
