/*
 * Moves the war queue through three sizes, with the current size kept as the flags lv1, lv2 and
 * lv3 on QueueManager. MB_Begin sets the first size and hands the floor sections to QueueManager,
 * and LevelUp reads them back from there, so MB_Begin has to run first. LevelUp animates the floor
 * at once, then uses timers to raise the waiting limit and, last, to give the queue spots their
 * new places and names.
 */
#include "game/upgrades/WarQueUpgrade.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/TimeManager.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "game/robots/WarQueActor.h"
#include "game/upgrades/QueueRenumber.h"
#include "host/tween/Tween.h"

using Game::Managers::LimitManager;
using Game::Managers::QueueManager;
using Game::Managers::TimeManager;

namespace {
constexpr float kGrowTime = 0.2f;
constexpr float kLimitDelay = 0.1f;
constexpr float kRenumberDelay = 0.4f;
constexpr int32_t kLimitLevel2 = 16;
constexpr int32_t kLimitLevel3 = 32;

// A missing section counts as scale one, so LevelUp can read all three before it knows which
// exist.
host::Vec3 LocalScale(const host::Ref<host::GameObject>& object) {
    const host::GameObject* o = object.Get();
    return o ? o->transform().localScale() : host::Vec3::one();
}

// The manager is looked up when the timer fires; without one the limit stays as it was.
void SetWarWaitingLimit(int32_t limit) {
    if (LimitManager* limits = LimitManager::Instance.Get()) limits->warWaitingLimit = limit;
}
}  // namespace

void WarQueUpgrade::MB_Listen(bool status) {
    if (!status) return;
    On<&WarQueUpgrade::LevelUp>(Vantoro::Managers::LevelManager::Instance, CustomManagerEvents::GetUpgrade);
}

// Only lv1 starts true, which makes the first LevelUp take the level-2 branch.
void WarQueUpgrade::MB_Begin() {
    QueueManager* queues = QueueManager::Instance.Get();
    if (!queues) return;
    queues->lv1 = true;
    queues->lv2 = false;
    queues->lv3 = false;
    queues->levelOneGround = lv1Obj;
    queues->levelTwoGround = lv2Obj;
    queues->levelThreeGround = lv3Obj;
}

void WarQueUpgrade::LevelUp(const host::Args&) {
    QueueManager* queues = QueueManager::Instance.Get();
    if (!queues) return;
    const host::Ref<host::GameObject> one = queues->levelOneGround;
    const host::Ref<host::GameObject> two = queues->levelTwoGround;
    const host::Ref<host::GameObject> three = queues->levelThreeGround;
    // The scales are read before anything shrinks, because they are the sizes the sections grow
    // back to. Read after the scale is set to zero, the target would be zero as well.
    const host::Vec3 a = LocalScale(one);
    const host::Vec3 b = LocalScale(two);
    const host::Vec3 c = LocalScale(three);

    // This branch must come before the lv1 one. The flags go 1,0,0 to 0,1,0 to 0,0,1; with the
    // order reversed, the first call would set lv2 and then run on to level 3 at once. With lv3
    // alone set, neither branch runs.
    if (queues->lv2) {
        queues->lv1 = false;
        queues->lv2 = false;
        queues->lv3 = true;
        if (host::GameObject* ground = three.Get()) {
            // Shrunk to nothing before it is switched on, so it does not show at full size before
            // the tween starts.
            ground->transform().SetLocalScale(host::Vec3::zero());
            ground->SetActive(true);
            host::Tween::Scale(*ground, c, kGrowTime).SetEase(host::Ease::OutBack).SetOwner(*this);
        }
        if (host::GameObject* ground = one.Get())
            if (const host::GameObject* to = upgradedPos1.Get())
                host::Tween::LocalMove(*ground, to->transform().localPosition(), kGrowTime)
                    .SetEase(host::Ease::OutQuad)
                    .SetOwner(*this);
        if (host::GameObject* ground = two.Get())
            if (const host::GameObject* to = upgradedPos2.Get())
                host::Tween::LocalMove(*ground, to->transform().localPosition(), kGrowTime)
                    .SetEase(host::Ease::OutQuad)
                    .SetOwner(*this);
        TimeManager::After(*this, kLimitDelay, [] { SetWarWaitingLimit(kLimitLevel3); });
        TimeManager::After(*this, kRenumberDelay, [this] {
            // The third and fourth lists are crossed: setThreePos takes from getFourPos and
            // setFourPos from getThreePos. The count comes from setOnePos, so entries beyond its
            // length are left alone, and shorter lists are guarded by the index checks.
            for (size_t i = 0; i < setOnePos.size(); ++i) {
                if (i < setThreePos.size() && i < getFourPos.size())
                    QueueRenumber::Take<WarQueActor>(setThreePos[i], getFourPos[i]);
                if (i < setFourPos.size() && i < getThreePos.size())
                    QueueRenumber::Take<WarQueActor>(setFourPos[i], getThreePos[i]);
            }
        });
    }

    if (queues->lv1) {
        queues->lv1 = false;
        queues->lv2 = true;
        queues->lv3 = false;
        if (host::GameObject* ground = one.Get()) {
            const host::Ref<host::GameObject> second = two;
            const host::Ref<WarQueUpgrade> self(this);
            // The first section shrinks for 0.2 s and then grows back for 0.2 s beside the second.
            // That is 0.4 s in all, the same as kRenumberDelay, so renumbering waits for the
            // animation's length. The second section is switched on only from this completion.
            host::Tween::Scale(*ground, 0, kGrowTime)
                .SetEase(host::Ease::InBack)
                .SetOwner(*this)
                .OnComplete([self, one, second, a, b] {
                    // The new tweens take this component as their owner, so it has to be alive
                    // still.
                    if (!self.alive()) return;
                    if (host::GameObject* first = one.Get())
                        host::Tween::Scale(*first, a, kGrowTime)
                            .SetEase(host::Ease::OutBack)
                            .SetOwner(*self.Get());
                    if (host::GameObject* added = second.Get()) {
                        added->SetActive(true);
                        added->transform().SetLocalScale(host::Vec3::zero());
                        host::Tween::Scale(*added, b, kGrowTime)
                            .SetEase(host::Ease::OutBack)
                            .SetOwner(*self.Get());
                    }
                });
        }
        if (host::GameObject* ground = three.Get()) ground->SetActive(false);
        TimeManager::After(*this, kLimitDelay, [] { SetWarWaitingLimit(kLimitLevel2); });
        TimeManager::After(*this, kRenumberDelay, [this] {
            for (size_t i = 0; i < setOnePos.size(); ++i) {
                // Crossed as well: with getOnePos[0] at place A named "1" and getTwoPos[0] at
                // place B named "9", setOnePos[0] ends at B as "9" and setTwoPos[0] at A as "1".
                if (i < getTwoPos.size()) QueueRenumber::Take<WarQueActor>(setOnePos[i], getTwoPos[i]);
                if (i < setTwoPos.size() && i < getOnePos.size())
                    QueueRenumber::Take<WarQueActor>(setTwoPos[i], getOnePos[i]);
            }
            // The reference spots then follow the spots that copied them, so in the same example
            // getOnePos[0] ends at B as "9" and getTwoPos[0] at A as "1". This has to come after
            // the copying above, which needs their old places and names.
            for (size_t i = 0; i < setOnePos.size(); ++i) {
                if (i < getOnePos.size()) QueueRenumber::Take<WarQueActor>(getOnePos[i], setOnePos[i]);
                if (i < getTwoPos.size() && i < setTwoPos.size())
                    QueueRenumber::Take<WarQueActor>(getTwoPos[i], setTwoPos[i]);
            }
        });
    }
}
