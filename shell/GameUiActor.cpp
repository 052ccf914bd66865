#include "shell/GameUiActor.h"

#include <string>

#include "framework/Subscription.h"
#include "shell/CurrencyManager.h"

using Vantoro::ManagerFramework::Priority;
using Vantoro::ManagerFramework::Subscription;

void GameUiActor::MB_Listen(bool status) {
    UiActor::MB_Listen(status);
    auto show = Subscription::Of<&GameUiActor::OnUiCurrencyShow>(this);
    if (status) {
        currencySource_ =
            host::Ref<Vantoro::ManagerFramework::ManagerBase>(Game::Managers::CurrencyManager::Instance);
        if (auto* currency = currencySource_.Get())
            currency->Subscribe("ShowCurrency", show, Priority::Medium);
    } else {
        if (auto* currency = currencySource_.Get())
            currency->Unsubscribe("ShowCurrency", show, Priority::Medium);
        currencySource_ = nullptr;
    }
}

void GameUiActor::OnUiCurrencyShow(const host::Args& args) {
    if (host::Text* text = txtCurrency.Get()) text->SetText(std::to_string(host::Arg(args, 0).AsInt()));
}
