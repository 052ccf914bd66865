/*
 * Writes the amount carried by the ShowCurrency event into the header text, beside the
 * subscriptions of UiActor; without a text reference the event is ignored.
 */
#include "shell/GameUiActor.h"

#include <string>

#include "shell/CurrencyManager.h"
#include "shell/ShellEvents.h"

void GameUiActor::MB_Listen(bool status) {
    UiActor::MB_Listen(status);
    if (status)
        On<&GameUiActor::OnUiCurrencyShow>(Game::Managers::CurrencyManager::Instance,
                                           ShellEvents::ShowCurrency);
}

void GameUiActor::OnUiCurrencyShow(const host::Args& args) {
    if (host::Text* text = txtCurrency.Get()) text->SetText(std::to_string(host::Arg(args, 0).AsInt()));
}
