// A small game shell built in code for the tests: the managers, the menu actor with its panels,
// buttons and texts, a main camera, and level assets whose templates live in template storage.
// Every test gets a fresh data directory (stored settings and analytics file).
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/CoreManager.h"
#include "host/camera/Camera.h"
#include "host/camera/Skybox.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/services/AnalyticsService.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SettingsStore.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "shell/AnalyticsManager.h"
#include "shell/CurrencyManager.h"
#include "shell/GameLevel.h"
#include "shell/GameLevelActor.h"
#include "shell/GameManager.h"
#include "shell/GameUiActor.h"
#include "shell/LevelManager.h"
#include "shell/VibrationManager.h"

namespace shelltest {

using Vantoro::Helpers::Level;
using Vantoro::Helpers::LevelRef;
using Vantoro::Managers::GameManager;
using Vantoro::Managers::LevelManager;

// Every frame advances the world by the same fixed step, so a test depends on how many frames it
// runs and not on real time; 60 frames make about one second.
inline constexpr float kFrame = 1.0f / 60.0f;

// A fresh, empty data directory for one test.
inline std::filesystem::path FreshDataDir() {
    // GoogleTest returns null here when no test is running, so call this from a test or its
    // fixture. A fixture's member initializer qualifies, because the fixture is constructed within
    // its test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "mechline_shell_";
    // The process id separates parallel runs of the same test; suite and test names separate tests
    // within one process.
    name += std::to_string(::getpid());
    name += '_';
    name += info->test_suite_name();
    name += '_';
    name += info->name();
    // Parameterized tests have slashes in their names, such as "Case/0", which would turn into
    // nested directories. This runs before the temp path is joined on, so the path's own
    // separators stay.
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    // Clears what an earlier run with the same process id may have left. A second call within one
    // test yields the same path and wipes it, so call once and keep the result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that can't be opened gives an empty list, not an error.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct LevelDesc {
    std::string name;
    bool withActor = true;
};

// The constructor points process-wide services at the data directory and the destructor releases
// them, so only one instance may live at a time. Worlds created one after another on the same
// directory share its stored settings. Call Build before running frames or using the component
// pointers.
class ShellWorld {
public:
    struct Lists {
        std::vector<LevelDesc> tutorial, ordered, random;
    };

    explicit ShellWorld(const std::filesystem::path& dataDir) : dataDir_(dataDir) {
        host::DataDirectory::SetOverride(dataDir_);
        host::SettingsStore::Shared().Open(dataDir_ / "settings.db");
        host::AnalyticsService::Shared().Reset();
        templates_ = world.CreateScene("templates", true).id;
    }
    ~ShellWorld() {
        // The world quits while the store and directory override are still in place, so whatever
        // its objects write on quitting stays in the test's directory. The world member itself is
        // destroyed only after both are released.
        world.Quit();
        host::SettingsStore::Shared().Close();
        host::DataDirectory::ClearOverride();
    }

    // A level asset with a template (a root with a GameLevelActor unless told otherwise).
    std::shared_ptr<Game::Helpers::GameLevel> MakeLevel(const LevelDesc& where) {
        host::GameObject& root = world.CreateObjectInScene(where.name, templates_);
        if (where.withActor) root.AddComponent<Game::Actors::GameLevelActor>();
        world.CreateObject("Floor", &root);
        auto level = std::make_shared<Game::Helpers::GameLevel>();
        level->name = where.name;
        // Pairs a path with the live root object; no file is written at that path. "Level_01"
        // gives "templates/levels/Level_01.json".
        level->prefab_Level = host::TemplateRef{"templates/levels/" + where.name + ".json", root.ref()};
        return level;
    }
    std::vector<LevelRef> MakeLevels(const std::vector<LevelDesc>& descs) {
        std::vector<LevelRef> out;
        for (const LevelDesc& s : descs) {
            auto level = MakeLevel(s);
            // Keeps assets reachable by index in creation order across all lists: with
            // StandardLists, 0-1 are tutorial, 2-4 ordered and 5-7 random.
            levels.push_back(level);
            out.push_back(LevelRef{"levels/" + s.name + ".json", level});
        }
        return out;
    }

    // Builds the shell; `configure` may change fields before the creation hooks run.
    void Build(const Lists& lists,
               Vantoro::Managers::OnOffSwitch showStart = Vantoro::Managers::OnOffSwitch::On,
               int32_t defaultGold = 100) {
        // Stays open until Build returns, because the fields are filled in after each AddComponent
        // and the references between objects come later still.
        host::World::InitBatch batch(world);
        game = world.CreateObject("GameManager").AddComponent<GameManager>();
        game->showStartButton = showStart;
        levelManager = world.CreateObject("LevelManager").AddComponent<LevelManager>();
        levelManager->tutorialLevels = MakeLevels(lists.tutorial);
        levelManager->orderedLevels = MakeLevels(lists.ordered);
        levelManager->randomLevels = MakeLevels(lists.random);
        currency = world.CreateObject("CurrencyManager").AddComponent<Game::Managers::CurrencyManager>();
        currency->defaultCurrencyAmount = defaultGold;
        analytics =
            world.CreateObject("AnalyticsManager").AddComponent<Vantoro::Managers::AnalyticsManager>();
        vibration =
            world.CreateObject("VibrationManager").AddComponent<Vantoro::Managers::VibrationManager>();

        host::GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<host::Camera>();
        skybox = cam.AddComponent<host::Skybox>();

        host::GameObject& canvas = world.CreateObject("Canvas");
        auto panel = [&](const char* name) { return world.CreateObject(name, &canvas).ref(); };
        ui = canvas.AddComponent<GameUiActor>();
        ui->menu_Home = panel("Menu_Home");
        ui->menu_InGame = panel("Menu_InGame");
        ui->menu_Success = panel("Menu_Success");
        ui->menu_Fail = panel("Menu_Fail");
        ui->pnl_Header = panel("Pnl_Header");
        // The buttons and texts are parented through the panel refs assigned above, so those
        // panels must be created first.
        host::GameObject& play = world.CreateObject("Btn_Play", ui->menu_Home.Get());
        play.SetActive(false);  // tap to play
        ui->btn_Play = play.AddComponent<host::Button>();
        ui->btn_Continue =
            world.CreateObject("Btn_Continue", ui->menu_Success.Get()).AddComponent<host::Button>();
        ui->btn_Retry = world.CreateObject("Btn_Retry", ui->menu_Fail.Get()).AddComponent<host::Button>();
        ui->txt_Level = world.CreateObject("Txt_Level", ui->pnl_Header.Get()).AddComponent<host::Text>();
        ui->txtCurrency = world.CreateObject("Txt_Currency", ui->pnl_Header.Get()).AddComponent<host::Text>();
        ui->obj_LevelCompleted = world.CreateObject("Obj_LevelCompleted", &cam).ref();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Only queues the tap; run Frames afterwards for the shell to react.
    void Tap() { input.QueueTap(270, 700); }

    // Liveness is tested first, so a destroyed object counts as hidden and is not dereferenced.
    bool Shown(const host::Ref<host::GameObject>& obj) const { return obj.alive() && obj->activeSelf(); }
    // Which of the four menus is visible ("" when none, "several" when more than one).
    std::string VisibleMenu() const {
        std::string found;
        int count = 0;
        // The deduced pairs hold const char* whatever the literal's length, which gives all four
        // the one type this list needs.
        for (auto [name, ref] : {std::pair{"home", ui->menu_Home}, std::pair{"ingame", ui->menu_InGame},
                                 std::pair{"success", ui->menu_Success}, std::pair{"fail", ui->menu_Fail}}) {
            if (Shown(ref)) {
                found = name;
                ++count;
            }
        }
        return count > 1 ? "several" : found;
    }
    std::string StoredGameData() const {
        // Reads the shared store, so the world that opened it must still be alive.
        return host::SettingsStore::Shared().GetString("__ENTITY(GameData)#default");
    }
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> out;
        for (const std::string& line : ReadLines(dataDir_ / "analytics.jsonl")) {
            auto j = host::Json::parse(line);
            // Progression events are joined with their status: status "Start" and name "Level 01"
            // give "Start Level 01". Other events give the name alone.
            out.push_back(j["kind"] == "progression"
                              ? j["status"].get<std::string>() + " " + j["name"].get<std::string>()
                              : j["name"].get<std::string>());
        }
        return out;
    }
    std::string BuiltLevelName() const {
        host::GameObject* built = levelManager->levelObject();
        return built ? built->name() : std::string();
    }

    host::World world;
    // Built from the world, so it must stay declared after it: constructed later, destroyed
    // earlier.
    host::Input input{world};
    // These pointers are null until Build sets them, and they don't own the components, which live
    // in the world.
    GameManager* game = nullptr;
    LevelManager* levelManager = nullptr;
    Game::Managers::CurrencyManager* currency = nullptr;
    Vantoro::Managers::AnalyticsManager* analytics = nullptr;
    Vantoro::Managers::VibrationManager* vibration = nullptr;
    host::Camera* camera = nullptr;
    host::Skybox* skybox = nullptr;
    GameUiActor* ui = nullptr;
    std::vector<std::shared_ptr<Game::Helpers::GameLevel>> levels;

private:
    std::filesystem::path dataDir_;
    int templates_ = 0;
};

// The usual content: two tutorial levels, three ordered, three random.
inline ShellWorld::Lists StandardLists() {
    // Each inner brace is one LevelDesc with withActor left true, so every template gets its
    // actor.
    return {{{"Tutorial_01"}, {"Tutorial_02"}},
            {{"Level_01"}, {"Level_02"}, {"Level_03"}},
            {{"Random_A"}, {"Random_B"}, {"Random_C"}}};
}

}  // namespace shelltest
