#include "shell/CurrencyManager.h"

#include "framework/Subscription.h"
#include "host/core/Log.h"
#include "shell/GameManager.h"

namespace Game::Managers {

using Vantoro::ManagerFramework::Priority;
using Vantoro::ManagerFramework::Subscription;

void CurrencyManager::MB_Begin() {
    currencyData_ = Vantoro::Entities::CurrencyData::Get("default");
    if (!currencyData_) {
        ownedData_ = Vantoro::Entities::CurrencyData::New();
        currencyData_ = ownedData_.get();
        if (!currencyData_->Register("default")) host::Log::Error("Currency Data Entity register error!");
    }
    currencyData_->Load();
    // Kept in memory; stored with the next save.
    if (currencyData_->Gold < defaultCurrencyAmount) currencyData_->Gold = defaultCurrencyAmount;
}

void CurrencyManager::MB_Listen(bool status) {
    auto init = Subscription::Of<&CurrencyManager::OnGameInit>(this);
    if (status) {
        statusSource_ =
            host::Ref<Vantoro::ManagerFramework::ManagerBase>(Vantoro::Managers::GameManager::Instance);
        if (auto* game = statusSource_.Get()) game->Subscribe("GameStatus_Init", init, Priority::Medium);
    } else {
        if (auto* game = statusSource_.Get()) game->Unsubscribe("GameStatus_Init", init, Priority::Medium);
        statusSource_ = nullptr;
    }
}

void CurrencyManager::AddCurrency(int32_t amount) {
    if (currencyData_) currencyData_->AddCurrency(amount);
}

void CurrencyManager::SubstractCurrency(int32_t amount) {
    if (currencyData_) currencyData_->SubstractCurrency(amount);
}

void CurrencyManager::OnGameInit(const host::Args&) {
    if (currencyData_) Publish("ShowCurrency", currencyData_->Gold);
}

}  // namespace Game::Managers
