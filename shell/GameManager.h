// Owns the game's status (ready, playing, over): loads the progress record, announces the four
// status changes on its bus, turns the menu buttons and the level's end into status changes,
// reports progress to analytics and advances the stored level after a won level.
#pragma once

#include <memory>

#include "framework/Manager.h"
#include "host/core/Routine.h"
#include "host/core/Value.h"
#include "shell/GameData.h"
#include "shell/OnOffSwitch.h"

namespace Vantoro::Managers {

class LevelManager;

class GameManager : public ManagerFramework::Manager<GameManager> {
public:
    static constexpr int kExecutionOrder = ManagerFramework::ExecutionOrder::kGameManager;

    // On: after Continue or Retry the home menu waits for Play; Off: the next level starts at once.
    OnOffSwitch showStartButton = OnOffSwitch::On;

    // A level has been started and not yet restarted.
    virtual bool IsGameStarted() const { return isGameStarted; }
    // The started level has ended.
    virtual bool IsGameOver() const { return isGameOver; }
    // The progress record (never null once the manager has begun).
    virtual Entities::GameData* gameData() const { return gameData_; }

    // Publishes "GameStatus_Init" with the record.
    virtual void GameStatus_Init();
    // Ready -> Playing; "GameStatus_Start" follows one frame later.
    virtual void GameStatus_Start();
    // -> Over: publishes "GameStatus_GameOver", reports to analytics, advances the level on a win.
    virtual void GameStatus_GameOver(bool isSuccess, float uiDelay);
    // Over -> Ready (or Playing -> Ready when forced): "GameStatus_Restart", then "GameStatus_Init".
    virtual void GameStatus_Restart(bool showStart, bool forceRestart = false);

    // Bus handlers.
    void BtnClick_Play(const host::Args& args);
    void BtnClick_Continue(const host::Args& args);
    void BtnClick_Retry(const host::Args& args);
    void BtnClick_BackToMenu(const host::Args& args);
    void BtnClick_ForceRestart(const host::Args& args);
    void FinishLevel(const host::Args& args);

    // Reads the configuration resource and sets the host's target frame rate from it; a missing
    // or broken resource, or a rate of 0, leaves the rate to the host.
    static void SetVSync();

    MECH_FIELDS(GameManager, ManagerFramework::Manager<GameManager>, MECH_FIELD(showStartButton),
                MECH_FIELD(isGameStarted), MECH_FIELD(isGameOver))

protected:
    void MB_Begin() override;
    void MB_Listen(bool status) override;

    bool isGameStarted = false;
    bool isGameOver = false;

private:
    host::Routine PublishStartNextFrame();

    Entities::GameData* gameData_ = nullptr;
    std::unique_ptr<Entities::GameData> ownedData_;
};

}  // namespace Vantoro::Managers
