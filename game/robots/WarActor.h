// What a robot sent to war carries: it swaps the path-following agent for a navigation-mesh agent,
// marches on its nearest enemy, turns to it from 45 away and holds its shooting pose within 40.
#pragma once

#include <cstdint>

#include "framework/Actor.h"
#include "game/common/WarManager.h"

class RobotActor;

class WarActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    float closestEnemyDistance = 0;
    // 1 while holding the shooting pose, 0 while marching.
    int32_t counter = 0;
    float bulletPower = 1;
    float nextFire = 0;
    float fireRate = 0.5f;

    static constexpr float kAimDistance = 45, kShootDistance = 40;

    MECH_FIELDS(WarActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>,
                MECH_FIELD(closestEnemyDistance), MECH_FIELD(counter), MECH_FIELD(bulletPower),
                MECH_FIELD(nextFire), MECH_FIELD(fireRate))

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    void SetBool(RobotActor& robot, std::string_view name, bool value);
};
