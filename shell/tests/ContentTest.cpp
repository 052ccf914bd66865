// The game's own content: the main scene and every level asset it lists load and fit together.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/CoreManager.h"
#include "host/camera/CameraComponents.h"
#include "host/core/ComponentType.h"
#include "host/gfx/GfxComponents.h"
#include "host/gfx/Screen.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/SceneComponents.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiComponents.h"
#include "shell/PauseManager.h"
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
            EXPECT_EQ(level->name, Level::NameFromPath(level.path.str()));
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

// Phone-shaped and desktop windows.
struct Window {
    int width, height;
};
constexpr Window kWindows[] = {{540, 960},   {720, 1280},  {1080, 2340}, {1280, 720},
                               {1920, 1080}, {1280, 1024}, {800, 600}};

// Separation of two rectangles: the larger of the horizontal and vertical gaps (below 0 when
// they overlap).
float Gap(const host::Rect& a, const host::Rect& b) {
    return std::max(std::max(a.x - b.max().x, b.x - a.max().x), std::max(a.y - b.max().y, b.y - a.max().y));
}

// How wide the window draws a line of capitals, digits and spaces, in the units of its font size:
// the advances of DejaVu Sans as the window sizes its font. Any other character counts as 0.6.
float DrawnWidth(const std::string& line, float fontSize) {
    float width = 0;
    for (char c : line)
        width += c == 'L'               ? 0.479f
                 : c == 'E'             ? 0.543f
                 : c == 'V'             ? 0.588f
                 : c == ' '             ? 0.274f
                 : c >= '0' && c <= '9' ? 0.547f
                                        : 0.6f;
    return width * fontSize;
}

// The pause button is tapped in a hurry: on a phone-shaped or a desktop window it lies wholly
// on the screen and keeps a clear gap from every other piece of the in-play screen (the kill
// bar, the hint, the cash, level and gold counters), so a tap meant for one cannot hit the other.
TEST_F(ContentTest, ThePauseButtonStandsClearOfTheInPlayHudOnPhoneAndDesktopWindows) {
    ShellWorld s(dir);
    host::AssetLibrary assets(s.world, MECHLINE_ASSETS_DIR);
    assets.LoadScene(std::filesystem::path(MECHLINE_ASSETS_DIR) / "scenes" / "main.json");
    s.world.Frame(kFrame);
    auto* pause = s.world.FindObjectOfType<Vantoro::Managers::PauseManager>();
    auto* ui = s.world.FindObjectOfType<GameUiActor>();
    ASSERT_TRUE(pause && ui && pause->btn_Pause && ui->menu_InGame && ui->pnl_Header);
    const host::RectTransform* button = pause->btn_Pause->gameObject().GetComponent<host::RectTransform>();
    ASSERT_NE(button, nullptr);
    std::vector<const host::RectTransform*> others;
    for (const host::GameObject* holder : {ui->menu_InGame.Get(), ui->pnl_Header.Get()})
        for (int i = 0; i < holder->transform().childCount(); ++i) {
            const host::GameObject& child = holder->transform().GetChild(i)->gameObject();
            const auto* rect = child.GetComponent<host::RectTransform>();
            if (rect && rect != button) others.push_back(rect);
        }
    ASSERT_GE(others.size(), 5u) << "the kill bar, the hint and the header's three";

    const int oldWidth = host::Screen::width(), oldHeight = host::Screen::height();
    for (const Window w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        host::Screen::SetSize(w.width, w.height);
        const float unit = button->canvas()->scaleFactor();  // pixels per canvas unit
        const host::Rect p = button->screenRect();
        EXPECT_GE(p.x, 8 * unit);
        EXPECT_GE(p.y, 8 * unit);
        EXPECT_LE(p.max().x, w.width - 8 * unit);
        EXPECT_LE(p.max().y, w.height - 8 * unit);
        for (const host::RectTransform* other : others)
            EXPECT_GE(Gap(p, other->screenRect()), 16 * unit) << other->gameObject().Path();
    }
    host::Screen::SetSize(oldWidth, oldHeight);
}

// The header shows the cash, the level and the gold side by side. On every window the three keep
// apart and on the screen, and each text fits its own rectangle, drawn with the longest line it
// is likely to show (a three-digit level, five-digit counters), so none runs into another.
TEST_F(ContentTest, TheHeaderCountersAndLevelTextKeepApartOnPhoneAndDesktopWindows) {
    ShellWorld s(dir);
    host::AssetLibrary assets(s.world, MECHLINE_ASSETS_DIR);
    assets.LoadScene(std::filesystem::path(MECHLINE_ASSETS_DIR) / "scenes" / "main.json");
    s.world.Frame(kFrame);
    auto* ui = s.world.FindObjectOfType<GameUiActor>();
    ASSERT_TRUE(ui && ui->pnl_Header && ui->txt_Level && ui->txtCurrency);
    std::vector<const host::RectTransform*> items;
    const host::GameObject& header = *ui->pnl_Header;
    for (int i = 0; i < header.transform().childCount(); ++i)
        if (const auto* rect =
                header.transform().GetChild(i)->gameObject().GetComponent<host::RectTransform>())
            items.push_back(rect);
    ASSERT_EQ(items.size(), 3u) << "the cash, the level and the gold";
    // Each text with the longest line it is checked with.
    std::vector<std::pair<const host::Text*, std::string>> texts = {{ui->txt_Level.Get(), "LEVEL 100"},
                                                                    {ui->txtCurrency.Get(), "99999"}};
    host::GameObject* cash = s.world.Find("Canvas/Pnl_Header/Pnl_Cash/Txt_Cash");
    ASSERT_TRUE(cash && cash->GetComponent<host::Text>());
    texts.push_back({cash->GetComponent<host::Text>(), "99999"});

    const int oldWidth = host::Screen::width(), oldHeight = host::Screen::height();
    for (const Window w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        host::Screen::SetSize(w.width, w.height);
        const float unit = items[0]->canvas()->scaleFactor();  // pixels per canvas unit
        for (size_t i = 0; i < items.size(); ++i) {
            const host::Rect r = items[i]->screenRect();
            const std::string name = items[i]->gameObject().name();
            EXPECT_GE(r.x, 8 * unit) << name;
            EXPECT_LE(r.max().x, w.width - 8 * unit) << name;
            EXPECT_LE(r.max().y, w.height) << name;
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_GE(Gap(r, items[j]->screenRect()), 6 * unit)
                    << name << " and " << items[j]->gameObject().name();
        }
        for (const auto& [text, line] : texts) {
            ASSERT_NE(text, nullptr);
            const host::Rect r = text->rectTransform()->screenRect();
            EXPECT_LE(DrawnWidth(line, text->fontSize) * unit, r.width)
                << text->gameObject().Path() << " " << line;
            EXPECT_LE(text->fontSize * unit, r.height) << text->gameObject().Path();
            // A counter's text stays on its panel, clear of its icon.
            const host::GameObject* panel = text->gameObject().parent();
            if (panel == &header) continue;
            const host::Rect p = panel->GetComponent<host::RectTransform>()->screenRect();
            EXPECT_GE(r.x, p.x) << text->gameObject().Path();
            EXPECT_LE(r.max().x, p.max().x) << text->gameObject().Path();
            for (int i = 0; i < panel->transform().childCount(); ++i) {
                const host::GameObject& icon = panel->transform().GetChild(i)->gameObject();
                if (&icon == &text->gameObject()) continue;
                EXPECT_GE(Gap(r, icon.GetComponent<host::RectTransform>()->screenRect()), 0) << icon.Path();
            }
        }
    }
    host::Screen::SetSize(oldWidth, oldHeight);
}

}  // namespace
}  // namespace shelltest
