// The names of the shell's bus events, interned once and shared by every publisher and
// subscriber, so that a misspelt name does not compile. The arguments travel as before and are
// read with host::Arg.
//
//   Publish(ShellEvents::GameStatus_GameOver, isSuccess, uiDelay);                   // GameManager
//   On<&SoundManager::OnGameOver>(GameManager::Instance, ShellEvents::GameStatus_GameOver);
#pragma once

#include <array>

#include "framework/EventName.h"

struct ShellEvents {
    using EventName = Vantoro::ManagerFramework::EventName;

    // GameManager: [GameData*] when a level is ready to play, nothing when play begins, [won,
    // ui delay] when it is over, nothing when it restarts.
    static inline const EventName GameStatus_Init{"GameStatus_Init"};
    static inline const EventName GameStatus_Start{"GameStatus_Start"};
    static inline const EventName GameStatus_GameOver{"GameStatus_GameOver"};
    static inline const EventName GameStatus_Restart{"GameStatus_Restart"};
    // GameManager: the menu's buttons.
    static inline const EventName BtnClick_Play{"BtnClick_Play"};
    static inline const EventName BtnClick_Continue{"BtnClick_Continue"};
    static inline const EventName BtnClick_Retry{"BtnClick_Retry"};
    static inline const EventName BtnClick_SuccessBackToMenu{"BtnClick_SuccessBackToMenu"};
    static inline const EventName BtnClick_FailBackToMenu{"BtnClick_FailBackToMenu"};
    static inline const EventName BtnClick_ForceRestart{"BtnClick_ForceRestart"};
    // LevelManager: [Level*] once the level is built; [won(, ui delay)] when it ends.
    static inline const EventName InitLevel{"InitLevel"};
    static inline const EventName FinishLevel{"FinishLevel"};
    // PauseManager.
    static inline const EventName GamePaused{"GamePaused"};
    static inline const EventName GameResumed{"GameResumed"};
    // CurrencyManager: [gold].
    static inline const EventName ShowCurrency{"ShowCurrency"};

    // Every event name above, in declaration order.
    static std::array<const EventName*, 15> All() {
        return {&GameStatus_Init,
                &GameStatus_Start,
                &GameStatus_GameOver,
                &GameStatus_Restart,
                &BtnClick_Play,
                &BtnClick_Continue,
                &BtnClick_Retry,
                &BtnClick_SuccessBackToMenu,
                &BtnClick_FailBackToMenu,
                &BtnClick_ForceRestart,
                &InitLevel,
                &FinishLevel,
                &GamePaused,
                &GameResumed,
                &ShowCurrency};
    }
};
