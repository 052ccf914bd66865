// The level's enemy budget, the enemy templates, the kill progress (bar and "kills/total" text)
// and the level-end check on "HumanDied".
#pragma once

#include <cstdint>
#include <string>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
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

    // "BtnClick_Play": the level's budget, the bar's maximum and the counter.
    void SetSpawnCounts(const host::Args& args);
    // One kill counted at an enemy's death: the counter pops, the bar follows over 0.6 s.
    void HumanKilled();
    // "HumanDied": once every enemy of the level is down, the flags swap and the level is won.
    void CheckLevelEnding(const host::Args& args);

    MECH_FIELDS(HumanSpawnManager, Vantoro::ManagerFramework::Manager<HumanSpawnManager>,
                MECH_FIELD(spawningHumanCount), MECH_FIELD(infantrySoldier), MECH_FIELD(tank),
                MECH_FIELD(minigunSoldier), MECH_FIELD(progressBar), MECH_FIELD(humanCount),
                MECH_FIELD(killedHuman), MECH_FIELD(flag), MECH_FIELD(newFlag))

protected:
    void MB_Listen(bool status) override;

private:
    float Total() const;
    void EndLevel();
};

}  // namespace Game::Managers
