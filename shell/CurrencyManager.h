// Keeps the player's persistent gold: loads it at start-up, grants a minimum balance, and
// announces the balance ("ShowCurrency") whenever a level is initialised.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/Manager.h"
#include "host/core/Value.h"
#include "shell/CurrencyData.h"

namespace Game::Managers {

class CurrencyManager : public Vantoro::ManagerFramework::Manager<CurrencyManager> {
public:
    // Set in the scene: the balance granted at start-up when the stored one is lower.
    int32_t defaultCurrencyAmount = 0;

    // The record (never null once the manager has begun).
    Vantoro::Entities::CurrencyData* CurrencyData() const { return currencyData_; }

    void AddCurrency(int32_t amount);
    void SubstractCurrency(int32_t amount);

    // "GameStatus_Init" handler: publishes "ShowCurrency" with [Gold].
    void OnGameInit(const host::Args& args);

    MECH_FIELDS(CurrencyManager, Vantoro::ManagerFramework::Manager<CurrencyManager>,
                MECH_FIELD(defaultCurrencyAmount))

protected:
    void MB_Begin() override;
    void MB_Listen(bool status) override;

private:
    Vantoro::Entities::CurrencyData* currencyData_ = nullptr;
    std::unique_ptr<Vantoro::Entities::CurrencyData> ownedData_;
};

}  // namespace Game::Managers
