// The level's enemy budget, the enemy templates, the kill progress (bar and "kills/total" text)
// and the level-end check on "HumanDied".
//
// Holds the fields and the kill display; the spawning and level-end behaviour comes with the
// soldier spawning code.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/scene/Asset.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

namespace Game::Managers {

class HumanSpawnManager : public Vantoro::ManagerFramework::Manager<HumanSpawnManager> {
public:
    // Enemies still to be created in this level.
    int32_t spawningHumanCount = 0;
    host::TemplateRef infantrySoldier;
    host::TemplateRef tank;
    host::TemplateRef minigunSoldier;
    host::Ref<host::Slider> progressBar;
    host::Ref<host::Text> humanCount;
    float killedHuman = 0;
    host::Ref<host::GameObject> flag;
    host::Ref<host::GameObject> newFlag;

    // The counter text: kills, "/" and the total, each in shortest form ("0/8", "2.5/8").
    static std::string CounterText(float kills, float total);
    // Writes CounterText of killedHuman and the bar's maximum into humanCount, when set.
    void ShowKills();

    MECH_FIELDS(HumanSpawnManager, Vantoro::ManagerFramework::Manager<HumanSpawnManager>,
                MECH_FIELD(spawningHumanCount), MECH_FIELD(infantrySoldier), MECH_FIELD(tank),
                MECH_FIELD(minigunSoldier), MECH_FIELD(progressBar), MECH_FIELD(humanCount),
                MECH_FIELD(killedHuman), MECH_FIELD(flag), MECH_FIELD(newFlag))
};

}  // namespace Game::Managers
