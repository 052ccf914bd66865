// A full battle on the real level, built for the benchmarks: on the started first level (or the
// level of `progress`),
// robots at war in rows by the war door and enemies in rows across the field, all made
// unkillable so the battle stays at its size. Shared by the headless and the windowed frame.
#pragma once

#include "bench/LevelWorld.h"
#include "game/battle/Bullet.h"
#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "game/robots/WarActor.h"
#include "game/robots/WarManager.h"
#include "host/anim/Animator.h"
#include "host/core/World.h"

namespace bench {

using namespace Game::Managers;

inline constexpr float kUnkillable = 1e12f;

class Battle : public LevelWorld {
public:
    Battle(int robots, int infantry, int heavy, int tanks, int progress = 1)
        : LevelWorld("battle", progress) {
        host::GameObject* level = GameManagerPlus::CurrentLevelRoot();
        const HumanSpawnManager& spawns = *HumanSpawnManager::Instance;
        // Enemies in rows across the far half of the battlefield, robots in rows by the war door.
        auto place = [&](const host::TemplateRef& shape, int n, float z0, float spacing) {
            for (int i = 0; i < n; ++i) {
                const host::Vec3 at{52.0f + (i % 10) * 4.0f, 0, z0 - (i / 10) * spacing};
                world.Instantiate(*shape.Get(), at, host::Quat::Euler(0, 180, 0), level);
            }
        };
        place(spawns.infantrySoldier, infantry, -40, 4);
        place(spawns.minigunSoldier, heavy, -58, 4);
        place(spawns.tank, tanks, -70, 6);
        const RobotManager& robotManager = *RobotManager::Instance;
        for (int i = 0; i < robots; ++i) {
            host::GameObject& r = world.Instantiate(*robotManager.robot.Get(),
                                                    {52.0f + (i % 10) * 4.0f, 0, -4.0f - (i / 10) * 3.0f},
                                                    host::Quat::identity(), level);
            auto* actor = r.GetComponent<RobotActor>();
            actor->readytowar = true;
            actor->robotState = RobotState::WarQueue;
            if (host::GameObject* gun = actor->gun.Get()) gun->SetActive(true);
            r.AddComponent<WarActor>();
            WarManager::Instance->WarList.push_back(r.ref());
        }
        Frames(2);
        for (HumanActor* h : world.FindObjectsOfType<HumanActor>()) h->humanHP = kUnkillable;
        for (EnemyVehicle* v : world.FindObjectsOfType<EnemyVehicle>()) v->hp = kUnkillable;
        for (RobotActor* r : world.FindObjectsOfType<RobotActor>()) r->robotHP = kUnkillable;
    }
    // The player in the middle of it, so that the follow camera looks at the battle.
    void WatchFromTheField() {
        if (auto* players = PlayerManager::Instance.Get())
            if (host::GameObject* p = players->player.Get()) p->transform().SetPosition({70, 0, -12});
    }
    size_t Bullets() { return world.FindObjectsOfType<Bullet>().size(); }
    // A hotter battle than the templates': every fighter fires `rate` times as often (the
    // soldiers' and robots' animations run faster, the tanks' countdown is shorter).
    void FireFaster(float rate) {
        for (HumanActor* h : world.FindObjectsOfType<HumanActor>())
            if (auto* anim = h->GetComponent<host::Animator>()) anim->speed *= rate;
        for (RobotActor* r : world.FindObjectsOfType<RobotActor>())
            if (auto* anim = r->GetComponent<host::Animator>()) anim->speed *= rate;
        for (EnemyVehicle* v : world.FindObjectsOfType<EnemyVehicle>()) v->shootTime /= rate;
    }
};

}  // namespace bench
