// The level's enemy budget, the enemy templates, the kill progress (bar and "kills/total" text)
// and the level-end check on "HumanDied".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // The same for a level that begins or a player who died: budget, total, bar, counter at 0.
    void ResetCounts(int32_t count);
    // One kill counted at an enemy's death: the counter pops, the bar follows over 0.6 s. The
    // victim is falling from then until it calls VictimGone.
    void HumanKilled();
    // A victim's death has run its course, its drop made: a soldier's just before it announces
    // "HumanDied", a vehicle's once its cash has dropped.
    void VictimGone();
    // "HumanDied" (and a vehicle's end after its drop): once the kills reach the level's total,
    // no victim is still falling and no enemy is left, the flags swap and the level is won.
    void CheckLevelEnding(const host::Args& args);

    // The budget a refill may still spend: spawningHumanCount less the enemies already made that
    // have not begun yet (each lowers the budget at its begin, a frame after it is made).
    int32_t Unspent();
    // An enemy just made from the budget, not begun yet.
    void Reserve(host::Component& enemy);

    MECH_FIELDS(HumanSpawnManager, Vantoro::ManagerFramework::Manager<HumanSpawnManager>,
                MECH_FIELD(spawningHumanCount), MECH_FIELD(infantrySoldier), MECH_FIELD(tank),
                MECH_FIELD(minigunSoldier), MECH_FIELD(progressBar), MECH_FIELD(humanCount),
                MECH_FIELD(killedHuman), MECH_FIELD(flag), MECH_FIELD(newFlag))

protected:
    void MB_Listen(bool status) override;

private:
    // GameManagerPlus's LevelReset: ResetCounts with the level's enemy total.
    void OnLevelReset(const host::Args&);
    // The level's enemy total: the bar's maximum, or the count stored at Play without a bar.
    float Total() const;
    bool AnyEnemyLeft();
    void DropBegun();
    void EndLevel();

    float total_ = 0;
    int32_t falling_ = 0;
    bool ending_ = false;
    std::vector<host::Ref<host::Component>> unbegun_;
};

}  // namespace Game::Managers
