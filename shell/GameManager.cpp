/*
 * Runs the level cycle of init, start, game over and restart, publishing an event at each step.
 * Button and level events reach the GameStatus methods through the handlers bound in MB_Listen,
 * and isGameStarted and isGameOver decide there whether a step is taken or ignored. The record set
 * in MB_Begin supplies the level number and is used unchecked, so MB_Begin must come first.
 */
#include "shell/GameManager.h"

#include <string>

#include "host/core/Application.h"
#include "host/core/Log.h"
#include "shell/AnalyticsManager.h"
#include "shell/GameBaseConfig.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Managers {

void GameManager::SetVSync() {
    std::string why;
    std::optional<Config::GameBaseConfig> config = Config::GameBaseConfig::Load(&why);
    if (!config) {
        host::Log::Warning(std::string("Config: ") + Config::GameBaseConfig::kResourcePath + ": " + why +
                           "; the frame rate is left to the host");
        return;
    }
    // 0 leaves the rate untouched; an absent field keeps its default of -1, which is passed on.
    if (config->TargetFrameRate != 0) host::Application::SetTargetFrameRate(config->TargetFrameRate);
}

void GameManager::MB_Begin() {
    SetVSync();
    gameData_ = Entities::GameData::Get("default");
    if (!gameData_) {
        ownedData_ = Entities::GameData::New();
        gameData_ = ownedData_.get();
        if (!gameData_->Register("default")) host::Log::Error("GameData Entity register error!");
    }
    // Load before announcing: GameStatus_Init gives listeners a pointer to this record.
    gameData_->Load();
    GameStatus_Init();
}

void GameManager::MB_Listen(bool status) {
    if (!status) return;
    On<&GameManager::BtnClick_Play>(this, ShellEvents::BtnClick_Play);
    On<&GameManager::BtnClick_Continue>(this, ShellEvents::BtnClick_Continue);
    On<&GameManager::BtnClick_Retry>(this, ShellEvents::BtnClick_Retry);
    On<&GameManager::BtnClick_BackToMenu>(this, ShellEvents::BtnClick_SuccessBackToMenu);
    On<&GameManager::BtnClick_BackToMenu>(this, ShellEvents::BtnClick_FailBackToMenu);
    On<&GameManager::BtnClick_ForceRestart>(this, ShellEvents::BtnClick_ForceRestart);
    On<&GameManager::FinishLevel>(LevelManager::Instance, ShellEvents::FinishLevel);
}

void GameManager::GameStatus_Init() {
    Publish(ShellEvents::GameStatus_Init, static_cast<const Entities::GameData*>(gameData_));
}

void GameManager::GameStatus_Start() {
    if (isGameStarted) return;
    isGameStarted = true;
    isGameOver = false;
    // The flags change at once but the event goes out a frame later, so a second call in between
    // is ignored and a restart's init event comes well before its start event.
    host::StartRoutine(*this, PublishStartNextFrame());
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->StartLevel(gameData_->LevelNumber());
}

host::Routine GameManager::PublishStartNextFrame() {
    co_await host::NextFrame();
    Publish(ShellEvents::GameStatus_Start);
}

void GameManager::GameStatus_GameOver(bool isSuccess, float uiDelay) {
    if (isGameOver) return;
    isGameStarted = true;
    isGameOver = true;
    Publish(ShellEvents::GameStatus_GameOver, isSuccess, uiDelay);
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    if (isSuccess) {
        // Report before UpdateLevel changes the number: with Level 4 stored, level 5 is reported
        // complete and Level becomes 5. A loss leaves Level as it is.
        if (analytics) analytics->CompletedLevel(gameData_->LevelNumber());
        gameData_->UpdateLevel(gameData_->LevelNumber());
    } else if (analytics) {
        analytics->FailLevel(gameData_->LevelNumber());
    }
}

void GameManager::GameStatus_Restart(bool showStart, bool forceRestart) {
    // A forced restart needs a level in play, an ordinary one a finished level.
    const bool allowed = forceRestart ? (isGameStarted && !isGameOver) : isGameOver;
    if (!allowed) return;
    // Cleared before GameStatus_Start below, which would otherwise return early.
    isGameStarted = false;
    isGameOver = false;
    Publish(ShellEvents::GameStatus_Restart);
    GameStatus_Init();
    if (showStart) GameStatus_Start();
}

void GameManager::BtnClick_Play(const host::Args&) {
    GameStatus_Start();
}

void GameManager::BtnClick_Continue(const host::Args&) {
    // With the start button shown, the restart stops after init and the level waits for
    // BtnClick_Play.
    GameStatus_Restart(!ToBool(showStartButton), false);
}

void GameManager::BtnClick_Retry(const host::Args&) {
    GameStatus_Restart(!ToBool(showStartButton), false);
}

void GameManager::BtnClick_BackToMenu(const host::Args&) {
    GameStatus_Restart(true, false);
}

void GameManager::BtnClick_ForceRestart(const host::Args&) {
    GameStatus_Restart(!ToBool(showStartButton), true);
}

void GameManager::FinishLevel(const host::Args& args) {
    const bool isSuccess = host::Arg(args, 0).AsBool();
    // The delay is optional and counts as 0 when only the result is sent.
    const float uiDelay = args.size() >= 2 ? args[1].AsFloat() : 0.0f;
    GameStatus_GameOver(isSuccess, uiDelay);
}

}  // namespace Vantoro::Managers
