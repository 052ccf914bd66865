/*
 * Makes the shell's component and asset classes known to the host and adds four console calls that
 * drive the level and pause managers. The calls look up their manager when they run, not when they
 * are registered, so they can be added before a manager exists and follow the instance when it
 * changes.
 */
#include "shell/ShellComponents.h"

#include "host/core/ComponentType.h"
#include "host/core/Log.h"
#include "host/scene/Console.h"
#include "shell/AnalyticsManager.h"
#include "shell/CurrencyManager.h"
#include "shell/GameLevel.h"
#include "shell/GameLevelActor.h"
#include "shell/GameManager.h"
#include "shell/GameUiActor.h"
#include "shell/LevelManager.h"
#include "shell/PauseManager.h"
#include "shell/SettingsManager.h"
#include "shell/SoundManager.h"
#include "shell/UiActor.h"
#include "shell/VibrationManager.h"

namespace shell {

namespace {
// The method is a template argument, so the lambda holds only the name pointer. The text itself is
// not copied, so name must outlive the registration; the string literals passed below do.
template <void (Vantoro::Managers::LevelManager::*Operation)()>
void CallOnLevelManager(const char* name) {
    host::Console::RegisterCall(name, [name] {
        if (auto* levels = Vantoro::Managers::LevelManager::Instance.Get()) {
            (levels->*Operation)();
        } else {
            host::Log::Error(std::string(name) + ": there is no LevelManager");
        }
    });
}
}  // namespace

void RegisterShellComponents() {
    host::ComponentRegistry::Register<Vantoro::Managers::GameManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::LevelManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::AnalyticsManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::VibrationManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::SettingsManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::PauseManager>();
    host::ComponentRegistry::Register<Vantoro::Managers::SoundManager>();
    host::ComponentRegistry::Register<Game::Managers::CurrencyManager>();
    host::ComponentRegistry::Register<Vantoro::Actors::UiActor>();
    host::ComponentRegistry::Register<GameUiActor>();
    host::ComponentRegistry::Register<Game::Actors::GameLevelActor>();

    host::AssetRegistry::Register<Vantoro::Helpers::Level>();
    host::AssetRegistry::Register<Game::Helpers::GameLevel>();

    CallOnLevelManager<&Vantoro::Managers::LevelManager::Debug_LevelComplete>(
        "LevelManager.Debug_LevelComplete");
    CallOnLevelManager<&Vantoro::Managers::LevelManager::Debug_LevelFailed>("LevelManager.Debug_LevelFailed");
    // These two stay silent when there is no PauseManager, and Pause's result is dropped, so a
    // call outside a running level shows nothing.
    host::Console::RegisterCall("PauseManager.Pause", [] {
        if (auto* pause = Vantoro::Managers::PauseManager::Instance.Get()) pause->Pause();
    });
    host::Console::RegisterCall("PauseManager.Resume", [] {
        if (auto* pause = Vantoro::Managers::PauseManager::Instance.Get()) pause->Resume();
    });
}

}  // namespace shell
