// A level item that goes when the level finishes, won or lost ("FinishLevel").
#pragma once

#include "framework/Actor.h"
#include "host/core/Value.h"
#include "shell/LevelManager.h"

class ItemControllerActor : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    // Bus handler of "FinishLevel": destroys this object; the arguments are not read.
    void DestroyMe(const host::Args& args);

    MECH_FIELDS(ItemControllerActor, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>)

protected:
    void MB_Listen(bool status) override;
};
