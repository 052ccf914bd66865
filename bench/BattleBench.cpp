// A full battle frame on the real level: 40 robots at war, 40 infantry, 20 heavy soldiers and 6
// tanks from the real templates, all marching, aiming and shooting from their animations' events,
// with the bullets that makes. Fighters are made unkillable so the battle stays at full size.
// One iteration is one frame; the counters give the bullets in flight and the heap allocations
// per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/Registration.h"
#include "bench/AllocationCounter.h"
#include "game/battle/Bullet.h"
#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "game/robots/WarActor.h"
#include "game/robots/WarManager.h"
#include "host/core/World.h"
#include "host/scene/AssetLibrary.h"
#include "host/storage/DataDirectory.h"
#include "shell/GameManager.h"

namespace {

using namespace Game::Managers;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kUnkillable = 1e12f;

class Battle {
public:
    Battle(int robots, int infantry, int heavy, int tanks) {
        dir_ =
            std::filesystem::temp_directory_path() / ("mechline-battle-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        host::DataDirectory::SetOverride(dir_);
        static const bool registered = [] {
            app::RegisterAllComponents();
            return true;
        }();
        (void)registered;
        assets_ = std::make_unique<host::AssetLibrary>(world,
                                                       std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets");
        assets_->LoadScene(std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets" / "scenes" / "main.json");
        Frames(5);
        if (auto* game = Vantoro::Managers::GameManager::Instance.Get()) game->GameStatus_Start();
        Frames(5);
        const LevelSpecial* current = GameManagerPlus::Instance->currentLevel.Get();
        host::GameObject* level = current ? &current->gameObject() : nullptr;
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
    ~Battle() {
        assets_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    size_t Bullets() { return world.FindObjectsOfType<Bullet>().size(); }

    host::World world;

private:
    std::filesystem::path dir_;
    std::unique_ptr<host::AssetLibrary> assets_;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(40, 40, 20, 6);
    battle.Frames(240);  // the fronts have met and the shooting has begun
    size_t bullets = 0, frames = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        battle.world.Frame(kFrame);
        ++frames;
    }
    const size_t allocations = bench::AllocationCount() - before;
    bullets = battle.Bullets();
    state.counters["bullets"] = static_cast<double>(bullets);
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
