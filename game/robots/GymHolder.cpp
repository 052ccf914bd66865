/*
 * Shrinks the level-2 equipment to nothing at the start and, on the single upgrade, starts two
 * independent timelines. The Reveal routine pops the items in one after another and then raises
 * the gym limits, while a chain of timed steps releases the player, shows the sign and moves the
 * queue spots. Neither waits for the other, so changing the timing of one can change which ends
 * first.
 */
#include "game/robots/GymHolder.h"

#include "game/common/TimeManager.h"
#include "game/robots/GymQueActor.h"
#include "game/robots/LimitManager.h"
#include "game/robots/StationUpgrade.h"
#include "host/input/Input.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

using Game::Managers::LimitManager;
using Game::Managers::TimeManager;

namespace {
// The upgrade's waits: the player watches for a second, a second later the spots move.
constexpr float kWatchTime = 1;
// Counted from the end of kWatchTime, so the spots move 1 + 1 = 2 s after Upgrade.
constexpr float kRenumberDelay = 1;
}  // namespace

void GymHolder::MB_Begin() {
    for (const auto& item : level2Items)
        if (host::GameObject* o = item.Get()) o->transform().SetLocalScale(host::Vec3::zero());
}

void GymHolder::MB_Tick() {
    const host::Input* input = host::Input::Current();
    if (input && input->GetKeyDown("G")) Upgrade();
}

void GymHolder::Upgrade() {
    if (gymLevel != GymLevel::Level1) return;
    Sounds::Play(Sounds::Upgrade);
    host::StartRoutine(*this, Reveal());
    gymLevel = GymLevel::Level2;
    StationUpgrade::WalkPlayerTo(pWatchingPos.Get());
    TimeManager::Steps(*this)
        .AppendInterval(kWatchTime)
        .AppendCallback([this] {
            StationUpgrade::LetPlayerMove();
            if (host::GameObject* sign = test.Get())
                StationUpgrade::PopIn(*sign, sign->transform().localScale());
        })
        .AppendInterval(kRenumberDelay)
        .AppendCallback([this] { RenumberSpots(); });
}

void GymHolder::RenumberSpots() {
    // Crosswise: the first set takes the places and names of the second source, and the second set
    // those of the first.
    auto take = [](const host::Ref<host::GameObject>& spot, const host::Ref<host::GameObject>& from) {
        host::GameObject* s = spot.Get();
        const host::GameObject* f = from.Get();
        if (!s || !f) return;
        s->transform().SetPosition(f->transform().position());
        // The name is set first, so that SetNameNumber runs on a spot that already bears its new
        // name.
        s->SetName(f->name());
        if (auto* q = s->GetComponent<GymQueActor>()) q->SetNameNumber();
    };
    for (size_t i = 0; i < setOnePos.size(); ++i) {
        if (i < getTwoPos.size()) take(setOnePos[i], getTwoPos[i]);
        if (i < setTwoPos.size() && i < getOnePos.size()) take(setTwoPos[i], getOnePos[i]);
    }
}

host::Routine GymHolder::Reveal() {
    if (host::GameObject* area = level2.Get()) area->SetActive(true);
    if (host::GameObject* wall = boarderWall.Get()) {
        // The callback holds a Ref instead of the pointer, because the wall may be destroyed
        // elsewhere during the 0.3 s.
        const host::Ref<host::GameObject> w = wall->ref();
        host::Tween::Scale(*wall, 0, 0.3f).SetEase(host::Ease::InBack).OnComplete([w] {
            if (w.alive()) host::World::Current().Destroy(*w.Get());
        });
    }
    for (size_t i = 0; i < level2Items.size(); ++i) {
        if (i > 0) co_await host::Seconds(0.05f);
        host::GameObject* item = level2Items[i].Get();
        if (item) {
            // MB_Begin has overwritten the items' own scales with zero, so the target sizes are
            // fixed here, with a separate one for doors.
            StationUpgrade::PopIn(
                *item, item->CompareTag("Door") ? host::Vec3{0.7f, 1.2f, 0.7f} : host::Vec3::one());
            StationUpgrade::ShowItemPopUp(*item);
        }
        // Tested outside the item check, so a missing last item still raises the limits, while an
        // empty list never gets here. With 20 items this point comes after 19 * 0.05 = 0.95 s and
        // the limits rise 0.1 s later.
        if (i + 1 == level2Items.size()) {
            TimeManager::After(*this, 0.1f, [] {
                StationUpgrade::RescanPaths();
                if (LimitManager* limits = LimitManager::Instance.Get()) {
                    limits->gymmingLimit = 9;
                    limits->gymWaitingLimit = 16;
                }
            });
        }
    }
}
