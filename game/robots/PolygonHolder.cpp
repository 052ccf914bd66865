/*
 * Records the scale of each level-2 item before shrinking it to zero, and on the single upgrade
 * grows the items back to those scales one by one. The end of the reveal starts the timers that
 * raise the limits and announce the larger queue. MB_Begin must therefore have run before Reveal,
 * which reads the recorded scales by index.
 */
#include "game/robots/PolygonHolder.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/TimeManager.h"
#include "game/robots/LimitManager.h"
#include "game/robots/StationUpgrade.h"
#include "host/input/Input.h"
#include "shell/Sounds.h"

using Game::Managers::LimitManager;
using Game::Managers::TimeManager;

void PolygonHolder::MB_Begin() {
    for (const auto& item : level2Items) {
        host::GameObject* o = item.Get();
        if (!o) {
            // A missing item still gets an entry, so that the scales of the items after it keep
            // their indexes.
            level2ItemScaleList.push_back(host::Vec3::one());
            continue;
        }
        level2ItemScaleList.push_back(o->transform().localScale());
        o->transform().SetLocalScale(host::Vec3::zero());
    }
}

void PolygonHolder::MB_Tick() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("G")) Upgrade();
}

void PolygonHolder::Upgrade() {
    if (polygonLevel != PolygonLevel::Level1) return;
    Sounds::Play(Sounds::Upgrade);
    host::StartRoutine(*this, Reveal());
    // Set at once and not at the end of the reveal, so a second call during the animation is
    // turned away by the check above.
    polygonLevel = PolygonLevel::Level2;
    StationUpgrade::WalkPlayerTo(pWatchingPos.Get());
    TimeManager::After(*this, 1, [] { StationUpgrade::LetPlayerMove(); });
}

host::Routine PolygonHolder::Reveal() {
    if (host::GameObject* area = polygonLv2.Get()) area->SetActive(true);
    for (size_t i = 0; i < level2Items.size(); ++i) {
        if (i > 0) co_await host::Seconds(0.05f);
        host::GameObject* item = level2Items[i].Get();
        const host::Vec3 scale = i < level2ItemScaleList.size() ? level2ItemScaleList[i] : host::Vec3::one();
        if (item) {
            StationUpgrade::PopIn(*item, scale);
            StationUpgrade::ShowItemPopUp(*item);
        }
        // Reached for the last index even if that item is missing; an empty list starts neither
        // timer.
        if (i + 1 == level2Items.size()) {
            TimeManager::After(*this, 0.1f, [this] {
                StationUpgrade::RescanPaths();
                Push(CustomManagerEvents::GetUpgradeToPolygonQueue);
                if (LimitManager* limits = LimitManager::Instance.Get()) {
                    limits->polygonningLimit = 10;
                    limits->polygonWaitingLimit = 16;
                }
                if (host::GameObject* sign = level2.Get())
                    StationUpgrade::PopIn(*sign, sign->transform().localScale());
            });
            // Both timers start at the last item, so the event goes out 0.1 s and again 1 s after
            // it.
            TimeManager::After(*this, 1, [this] { Push(CustomManagerEvents::GetUpgradeToPolygonQueue); });
        }
    }
}
