/*
 * Holds the gold record through a raw pointer and passes changes on to it. Until MB_Begin has run
 * the pointer is null, and changes are dropped without a message.
 */
#include "shell/CurrencyManager.h"

#include "host/core/Log.h"
#include "shell/GameManager.h"
#include "shell/ShellEvents.h"

namespace Game::Managers {

void CurrencyManager::MB_Begin() {
    currencyData_ = Vantoro::Entities::CurrencyData::Get("default");
    if (!currencyData_) {
        // ownedData_ keeps a new record alive; it stays empty when one was already registered.
        ownedData_ = Vantoro::Entities::CurrencyData::New();
        currencyData_ = ownedData_.get();
        if (!currencyData_->Register("default")) host::Log::Error("Currency Data Entity register error!");
    }
    // Load first, so the minimum is compared with the stored balance: with a minimum of 500, 120
    // becomes 500 and 800 stays.
    currencyData_->Load();
    // Kept in memory; stored with the next save.
    if (currencyData_->Gold < defaultCurrencyAmount) currencyData_->Gold = defaultCurrencyAmount;
}

void CurrencyManager::MB_Listen(bool status) {
    if (status)
        On<&CurrencyManager::OnGameInit>(Vantoro::Managers::GameManager::Instance,
                                         ShellEvents::GameStatus_Init);
}

void CurrencyManager::AddCurrency(int32_t amount) {
    if (currencyData_) currencyData_->AddCurrency(amount);
}

void CurrencyManager::SubstractCurrency(int32_t amount) {
    if (currencyData_) currencyData_->SubstractCurrency(amount);
}

void CurrencyManager::OnGameInit(const host::Args&) {
    if (currencyData_) Publish(ShellEvents::ShowCurrency, currencyData_->Gold);
}

}  // namespace Game::Managers
