// The game's menu actor: the menus of UiActor plus the gold shown in the header.
#pragma once

#include "host/ui/Text.h"
#include "shell/UiActor.h"

class GameUiActor : public Vantoro::Actors::UiActor {
public:
    host::Ref<host::Text> txtCurrency;

    // "ShowCurrency" handler: writes the balance (argument 0) as a decimal integer.
    void OnUiCurrencyShow(const host::Args& args);

    MECH_FIELDS(GameUiActor, Vantoro::Actors::UiActor, MECH_FIELD(txtCurrency))

protected:
    void MB_Listen(bool status) override;

private:
};
