// Cost of the production line at its limits: five parts in each loose-part list, heads waiting
// at every stage, the finish list at the gym's limit, and all four creator zones paid by the
// player and a second payer on every frame. One iteration is one frame of the line's world
// (game hooks and the tweens they start; no physics bodies, no rendering).
#include <benchmark/benchmark.h>

#include "game/production/tests/LineWorld.h"
#include "host/tween/Tweens.h"

namespace {

using namespace linetest;

void BM_ProductionLineAtItsLimits(benchmark::State& state) {
    LineWorld w;
    w.Begin();
    w.players->cashCount = 1 << 30;
    host::GameObject& helper = w.world.CreateObject("Helper");
    helper.SetTag("Helper");
    auto* second = helper.AddComponent<PlayerStackingActor>();
    second->cash = w.stacking->cash;
    helper.AddComponent<host::BoxCollider>();
    host::Collider* player = w.stacking->gameObject().AddComponent<host::BoxCollider>();
    host::Collider* helperVolume = helper.GetComponent<host::Collider>();
    host::Component* zones[] = {w.headZone, w.bodyZone, w.armZone, w.legZone};
    auto frame = [&] {
        for (host::Component* zone : zones) {
            host::Collider& volume = *zone->GetComponent<host::Collider>();
            w.stacking->OnZoneStay(volume);
            second->OnZoneStay(volume);
            zone->OnZoneStay(*player);
            zone->OnZoneStay(*helperVolume);
        }
        w.world.Frame(kFrame);
    };
    // Fill the line: it runs until every stage is at its limit.
    for (int i = 0; i < 60 * 90; ++i) frame();
    for (auto _ : state) frame();
    state.counters["heads"] = static_cast<double>(w.world.FindObjectsOfType<HeadActor>().size());
    state.counters["parts"] =
        static_cast<double>(w.line->BodyList.size() + w.line->ArmList.size() + w.line->LegList.size());
    state.counters["tweens"] = host::Tweens::ActiveCount();
}
BENCHMARK(BM_ProductionLineAtItsLimits)->Unit(benchmark::kMillisecond);

}  // namespace
