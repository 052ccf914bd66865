// Drives the four full-screen menus (home, in-game, success, fail) and the level header from the
// game status, turns the menu buttons (and a tap, when the home menu has no Play button) into
// bus events for GameManager, and applies a newly built level's camera look.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "host/core/Routine.h"
#include "host/core/Value.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/MenuType.h"
#include "shell/ShellEvents.h"

namespace Vantoro::Actors {

class UiActor : public ManagerFramework::Actor<Managers::GameManager> {
public:
    host::Ref<host::GameObject> menu_Home;
    host::Ref<host::GameObject> menu_InGame;
    host::Ref<host::GameObject> menu_Success;
    host::Ref<host::GameObject> menu_Fail;
    host::Ref<host::GameObject> pnl_Header;
    host::Ref<host::Button> btn_Play;
    host::Ref<host::Button> btn_Continue;
    host::Ref<host::Button> btn_Retry;
    host::Ref<host::Text> txt_Level;
    host::Ref<host::GameObject> obj_LevelCompleted;
    // Seconds of the camera background colour blend.
    float colorLerpDuration = 0.15f;

    // Bus handlers.
    virtual void InitLevel(const host::Args& args);
    virtual void GameStatus_Init(const host::Args& args);
    virtual void GameStatus_Start(const host::Args& args);
    virtual void GameStatus_GameOver(const host::Args& args);
    virtual void GameStatus_Restart(const host::Args& args);

    // Opens `panel` as the open panel of its type, closing what that type replaces.
    virtual void OpenPanel(const host::Ref<host::GameObject>& panel, MenuType menuType);
    // Closes the open panel of that type; false when none is open (or the type is unknown).
    virtual bool HidePanel(MenuType menuType);
    virtual void ShowMenu_Home();
    virtual void ShowMenu_InGame();
    virtual void ShowMenu_Success();
    virtual void ShowMenu_Fail();
    virtual void BtnClick_Play();
    virtual void BtnClick_Continue();
    virtual void BtnClick_Retry();

    host::GameObject* selectedMenu() const { return SelectedMenu.Get(); }
    host::GameObject* selectedSubMenu() const { return SelectedSubMenu.Get(); }
    host::GameObject* selectedChild() const { return SelectedChild.Get(); }

    MECH_FIELDS(UiActor, ManagerFramework::Actor<Managers::GameManager>, MECH_FIELD(menu_Home),
                MECH_FIELD(menu_InGame), MECH_FIELD(menu_Success), MECH_FIELD(menu_Fail),
                MECH_FIELD(pnl_Header), MECH_FIELD(btn_Play), MECH_FIELD(btn_Continue), MECH_FIELD(btn_Retry),
                MECH_FIELD(txt_Level), MECH_FIELD(obj_LevelCompleted), MECH_FIELD(colorLerpDuration),
                MECH_FIELD(SelectedMenu), MECH_FIELD(SelectedSubMenu), MECH_FIELD(SelectedChild))

protected:
    void MB_Init() override;
    void MB_Listen(bool status) override;
    // Tap to play.
    void MB_Tick() override;

    // Pushes a button's event, reports the click and taps the haptics.
    void ButtonClicked(const ShellEvents::EventName& eventName);

    host::Ref<host::GameObject> SelectedMenu;
    host::Ref<host::GameObject> SelectedSubMenu;
    host::Ref<host::GameObject> SelectedChild;

private:
    host::Routine ShowGameOverMenu(bool isSuccess, float delay);
    static void SetActive(const host::Ref<host::GameObject>& obj, bool on);
};

}  // namespace Vantoro::Actors
