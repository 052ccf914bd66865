/*
 * Shows one full-screen menu at a time by routing each change through OpenPanel, which closes the
 * previous panel and remembers the new one in a Selected ref. Clicks go the other way: a BtnClick
 * method pushes an event on the bus, and the menus change only when a GameStatus event arrives.
 * The header and the level-completed object are outside this tracking, so the status handlers
 * switch them by hand. A finished game reaches its menu through a routine that waits first.
 */
#include "shell/UiActor.h"

#include <string>

#include "host/camera/Camera.h"
#include "host/camera/Skybox.h"
#include "host/core/Log.h"
#include "host/gfx/RenderSettings.h"
#include "host/input/Input.h"
#include "host/tween/Tween.h"
#include "host/ui/UiSystem.h"
#include "shell/AnalyticsManager.h"
#include "shell/GameData.h"
#include "shell/Level.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"
#include "shell/VibrationManager.h"

namespace Vantoro::Actors {

using Managers::GameManager;

// An unset ref is skipped, so a scene may leave out any of these objects.
void UiActor::SetActive(const host::Ref<host::GameObject>& obj, bool on) {
    if (host::GameObject* o = obj.Get()) o->SetActive(on);
}

// Everything starts hidden, whatever the scene had active; GameStatus_Init then brings up the home
// menu and the header.
void UiActor::MB_Init() {
    for (const auto* obj :
         {&menu_Home, &menu_InGame, &menu_Success, &menu_Fail, &pnl_Header, &obj_LevelCompleted})
        SetActive(*obj, false);
}

void UiActor::MB_Listen(bool status) {
    if (!status) return;
    // The BtnClick methods are virtual, so these calls reach a subclass's override.
    OnClick(btn_Play, [this] { BtnClick_Play(); });
    OnClick(btn_Continue, [this] { BtnClick_Continue(); });
    OnClick(btn_Retry, [this] { BtnClick_Retry(); });
    On<&UiActor::GameStatus_Init>(Manager(), ShellEvents::GameStatus_Init);
    On<&UiActor::GameStatus_Start>(Manager(), ShellEvents::GameStatus_Start);
    On<&UiActor::GameStatus_GameOver>(Manager(), ShellEvents::GameStatus_GameOver);
    On<&UiActor::GameStatus_Restart>(Manager(), ShellEvents::GameStatus_Restart);
    On<&UiActor::InitLevel>(Managers::LevelManager::Instance, ShellEvents::InitLevel);
}

void UiActor::MB_Tick() {
    GameManager* game = Manager().Get();
    // Taps count only before the game has started; during play they belong to the game.
    if (!game || game->IsGameStarted()) return;
    // A visible Play button takes the taps itself.
    if (host::Button* play = btn_Play.Get(); play && play->gameObject().activeSelf()) return;
    host::Input* input = host::Input::Current();
    if (!input || !input->GetPointerDown()) return;
    // A tap on a button or panel of the menu (settings, say) is that element's, not a start.
    if (host::UiSystem* ui = host::UiSystem::Find(host::World::Current());
        ui && ui->IsPointerOverUi(host::UiSystem::WindowToScreen(input->pointerPosition())))
        return;
    // Takes the same path as the button, so a tap is reported and felt like a click.
    BtnClick_Play();
}

// --- panels ---

void UiActor::OpenPanel(const host::Ref<host::GameObject>& panel, MenuType menuType) {
    // A child panel never outlives a change of panel, whatever type is opened. Opening menu_InGame
    // over the home menu closes the child, then the submenu, then menu_Home, and only then
    // activates menu_InGame.
    HidePanel(MenuType::Child);
    switch (menuType) {
        case MenuType::Menu:
            HidePanel(MenuType::SubMenu);
            HidePanel(MenuType::Menu);
            SelectedMenu = panel;
            break;
        case MenuType::SubMenu:
            // The menu underneath stays open; only the submenu and its child are replaced.
            HidePanel(MenuType::SubMenu);
            SelectedSubMenu = panel;
            break;
        case MenuType::Child:
            SelectedChild = panel;
            break;
        default:
            return;
    }
    SetActive(panel, true);
}

bool UiActor::HidePanel(MenuType menuType) {
    host::Ref<host::GameObject>* selected = nullptr;
    switch (menuType) {
        case MenuType::Menu:
            selected = &SelectedMenu;
            break;
        case MenuType::SubMenu:
            selected = &SelectedSubMenu;
            break;
        case MenuType::Child:
            selected = &SelectedChild;
            break;
        default:
            return false;
    }
    // A ref that is not alive counts as nothing open, so hiding twice is harmless and the second
    // call returns false.
    if (!selected->alive()) return false;
    SetActive(*selected, false);
    *selected = nullptr;
    return true;
}

void UiActor::ShowMenu_Home() {
    OpenPanel(menu_Home, MenuType::Menu);
}
void UiActor::ShowMenu_InGame() {
    OpenPanel(menu_InGame, MenuType::Menu);
}
void UiActor::ShowMenu_Success() {
    OpenPanel(menu_Success, MenuType::Menu);
}
void UiActor::ShowMenu_Fail() {
    OpenPanel(menu_Fail, MenuType::Menu);
}

// --- status ---

void UiActor::GameStatus_Init(const host::Args& args) {
    // Without a record the home menu still opens and the level text keeps its old value.
    const auto* record = host::Arg(args, 0).AsPlain<Entities::GameData>();
    ShowMenu_Home();
    if (host::Text* text = txt_Level.Get(); text && record)
        text->SetText("LEVEL " + std::to_string(record->LevelNumber()));
    if (host::GameObject* header = pnl_Header.Get(); header && !header->activeSelf()) header->SetActive(true);
}

void UiActor::GameStatus_Start(const host::Args&) {
    ShowMenu_InGame();
}

void UiActor::GameStatus_GameOver(const host::Args& args) {
    const bool isSuccess = host::Arg(args, 0).AsBool();
    // The delay is an optional second argument; an event carrying only the result shows its menu
    // with a delay of 0.
    const float delay = args.size() >= 2 ? args[1].AsFloat() : 0.0f;
    // Both values are passed by copy because the routine outlives this call, and a reference to
    // args could dangle once it suspends.
    host::StartRoutine(*this, ShowGameOverMenu(isSuccess, delay));
}

host::Routine UiActor::ShowGameOverMenu(bool isSuccess, float delay) {
    // Until the delay has passed, the in-game menu and the header stay as they were.
    co_await host::Seconds(delay);
    SetActive(pnl_Header, false);
    if (isSuccess) {
        ShowMenu_Success();
        SetActive(obj_LevelCompleted, true);
    } else {
        ShowMenu_Fail();
    }
}

// Undoes what ShowGameOverMenu did outside the panel tracking; the open menu itself stays until
// another status replaces it.
void UiActor::GameStatus_Restart(const host::Args&) {
    SetActive(pnl_Header, true);
    SetActive(obj_LevelCompleted, false);
}

// --- buttons ---

void UiActor::ButtonClicked(const ShellEvents::EventName& eventName) {
    Push(eventName);
    // Game, analytics and vibration may each be absent: the event is pushed regardless, and
    // without game data the reported number of wins is 0.
    GameManager* game = Manager().Get();
    if (auto* analytics = Managers::AnalyticsManager::Instance.Get())
        analytics->BtnClickEvent(eventName, game && game->gameData() ? game->gameData()->LevelsWon() : 0);
    if (auto* vibration = Managers::VibrationManager::Instance.Get()) vibration->TriggerLightImpact();
}

void UiActor::BtnClick_Play() {
    ButtonClicked(ShellEvents::BtnClick_Play);
}
void UiActor::BtnClick_Continue() {
    ButtonClicked(ShellEvents::BtnClick_Continue);
}
void UiActor::BtnClick_Retry() {
    ButtonClicked(ShellEvents::BtnClick_Retry);
}

// --- level look ---

void UiActor::InitLevel(const host::Args& args) {
    const auto* level = host::Arg(args, 0).AsPlain<Helpers::Level>();
    host::Camera* camera = host::Camera::main();
    // Without a main camera nothing is applied, not even the lighting skybox below, which does not
    // use the camera.
    if (!level || !camera) return;
    if (level->changeSolidColor) {
        // The clear mode switches at once while the colour blends over colorLerpDuration, 0.15
        // seconds by default.
        camera->clearFlags = host::CameraClearFlags::SolidColor;
        host::Tween::ToColor(*camera, &host::Camera::backgroundColor, level->cameraSolidColor,
                             colorLerpDuration);
    }
    if (level->changeSkyboxMaterial) {
        // Runs after the solid colour block, so a level that sets both flags ends up with the
        // skybox.
        camera->clearFlags = host::CameraClearFlags::Skybox;
        if (auto* skybox = camera->GetComponent<host::Skybox>()) {
            skybox->material = level->skyboxMaterial;
        } else {
            host::Log::Warning("Level '" + level->name + "': the main camera has no Skybox component");
        }
    }
    // Separate from the camera's own skybox. A flag left off resets nothing here, so the look
    // applied by an earlier level stays.
    if (level->changeLightningSkyboxMaterial)
        host::RenderSettings::Current().skybox = level->lightningSkyboxMaterial;
}

}  // namespace Vantoro::Actors
