/*
 * Moves the isPaused flag, the world's pause, the panel and the two events together in Pause and
 * Resume. The buttons, the focus and Escape all lead to these two methods, and each returns at
 * once when its change does not apply.
 */
#include "shell/PauseManager.h"

#include "host/core/World.h"
#include "host/input/Input.h"
#include "shell/GameManager.h"
#include "shell/SettingsManager.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Managers {

static_assert(SettingsManager::kInputOrder > PauseManager::kInputOrder,
              "the pause sees Escape before the settings panel closes on it");

void PauseManager::MB_Init() {
    if (host::GameObject* panel = pnl_Pause.Get()) panel->SetActive(false);
    // Ticks hold while paused, so the keys and the focus are read in the input stage.
    inputHook_ =
        host::World::Current().AddStageHook(host::Stage::Input, kInputOrder, [this] { ReadInput(); });
}

void PauseManager::MB_Listen(bool status) {
    if (!status) return;
    OnClick(btn_Pause, [this] { Pause(); });
    OnClick(btn_Resume, [this] { Resume(); });
    On<&PauseManager::OnGameStatusChange>(GameManager::Instance, ShellEvents::GameStatus_GameOver);
    On<&PauseManager::OnGameStatusChange>(GameManager::Instance, ShellEvents::GameStatus_Restart);
}

// The hook captures this and must not outlive the manager. A pause still in force is lifted here,
// since the world would otherwise stay stopped with no manager to resume it; no event is sent.
void PauseManager::MB_OnDestroyed() {
    host::World& world = host::World::Current();
    if (inputHook_) world.RemoveStageHook(inputHook_);
    inputHook_ = 0;
    if (isPaused) world.SetPaused(false);
}

bool PauseManager::Pause() {
    GameManager* game = GameManager::Instance.Get();
    if (isPaused || !game || !game->IsGameStarted() || game->IsGameOver()) return false;
    isPaused = true;
    host::World::Current().SetPaused(true);
    if (host::GameObject* panel = pnl_Pause.Get()) panel->SetActive(true);
    // Published after the flag, the world and the panel have changed, so a handler that asks
    // IsPaused gets true.
    Publish(ShellEvents::GamePaused);
    return true;
}

void PauseManager::Resume() {
    if (!isPaused) return;
    isPaused = false;
    host::World::Current().SetPaused(false);
    if (host::GameObject* panel = pnl_Pause.Get()) panel->SetActive(false);
    Publish(ShellEvents::GameResumed);
}

void PauseManager::ReadInput() {
    const host::Input* input = host::Input::Current();
    if (!input) return;
    // Losing the focus only pauses; getting it back does not resume.
    if (input->GetFocusLost() && ToBool(pauseOnFocusLoss)) Pause();
    if (input->GetKeyDown("Escape")) {
        // An open settings panel takes the key: it closes, nothing pauses.
        if (const SettingsManager* settings = SettingsManager::Instance.Get(); settings && settings->IsOpen())
            return;
        if (isPaused)
            Resume();
        else
            Pause();
    }
}

// When nothing is paused, Resume returns before publishing, so an ordinary level end sends no
// GameResumed.
void PauseManager::OnGameStatusChange(const host::Args&) {
    Resume();  // a level that ends or restarts is never left paused
}

}  // namespace Vantoro::Managers
