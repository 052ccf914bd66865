/*
 * Keeps a level's books on enemies and decides when it is won. Play or a reset sets the budget,
 * total and bar; spawners ask Unspent before a refill and call Reserve for what they create.
 * HumanKilled and VictimGone bracket each death, and CheckLevelEnding, run on the death
 * announcements, refuses to end the level between the two. Once it passes, the flags swap and
 * EndLevel closes the level.
 */
#include "game/battle/HumanSpawnManager.h"

#include <algorithm>
#include <charconv>

#include "game/common/CustomManagerEvents.h"
#include "game/common/EnemyManager.h"
#include "game/common/HumanManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/robots/QueueManager.h"
#include "host/anim/Animator.h"
#include "host/core/CharConv.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"
#include "shell/GameLevel.h"
#include "shell/GameManager.h"
#include "shell/LevelActor.h"
#include "shell/LevelManager.h"
#include "shell/ShellEvents.h"

namespace Game::Managers {

namespace {
// The shortest decimal text that reads back as the same float: 8 -> "8", 2.5 -> "2.5".
std::string Shortest(float value) {
    char buf[32];
    auto [end, ec] = host::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
constexpr float kFlagHeight = 1.7f;
}  // namespace

std::string HumanSpawnManager::CounterText(float kills, float total) {
    return Shortest(kills) + "/" + Shortest(total);
}

float HumanSpawnManager::Total() const {
    // Play and reset give the bar the same count they store in total_, so the two sources agree.
    const host::Slider* bar = progressBar.Get();
    return bar ? bar->maxValue : total_;
}

void HumanSpawnManager::DropBegun() {
    // A reservation ends when its enemy begins or is destroyed before that; alive is tested first
    // so that a dead reference is never followed.
    std::erase_if(unbegun_,
                  [](const host::Ref<host::Component>& e) { return !e.alive() || e.Get()->begun(); });
}

bool HumanSpawnManager::AnyEnemyLeft() {
    // The living enemies are listed from their begin on (and leave the list at death); those
    // made this frame are not yet.
    DropBegun();
    if (!unbegun_.empty()) return true;
    if (const EnemyManager* enemies = EnemyManager::Instance.Get())
        for (const auto& enemy : enemies->EnemyList)
            if (enemy.alive()) return true;
    return false;
}

int32_t HumanSpawnManager::Unspent() {
    DropBegun();
    // With a budget of 3 and two enemies made but not begun, 1 is left. The result can fall below
    // zero, since the fill at Play reserves without asking, so callers must not test for zero
    // alone.
    return spawningHumanCount - static_cast<int32_t>(unbegun_.size());
}

void HumanSpawnManager::Reserve(host::Component& enemy) {
    unbegun_.emplace_back(&enemy);
}

void HumanSpawnManager::ShowKills() {
    if (host::Text* text = humanCount.Get()) text->SetText(CounterText(killedHuman, Total()));
}

void HumanSpawnManager::MB_Listen(bool status) {
    if (!status) return;
    On<&HumanSpawnManager::SetSpawnCounts>(Vantoro::Managers::GameManager::Instance,
                                           ShellEvents::BtnClick_Play);
    On<&HumanSpawnManager::CheckLevelEnding>(HumanManager::Instance, CustomManagerEvents::HumanDied);
    On<&HumanSpawnManager::OnLevelReset>(GameManagerPlus::Instance, CustomManagerEvents::LevelReset);
}

void HumanSpawnManager::OnLevelReset(const host::Args&) {
    int32_t count = 0;
    if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
        if (const auto* level = dynamic_cast<const Helpers::GameLevel*>(levels->levelData.get()))
            count = level->spawningHumanCount;
    ResetCounts(count);
}

// Leaves unbegun_ alone: the spawners fill their positions on the same event, and enemies they
// have already reserved must stay counted until they begin.
void HumanSpawnManager::SetSpawnCounts(const host::Args&) {
    int32_t count = 0;
    if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
        if (const auto* level = dynamic_cast<const Helpers::GameLevel*>(levels->levelData.get()))
            count = level->spawningHumanCount;
    spawningHumanCount = count;
    total_ = static_cast<float>(count);
    if (host::Slider* bar = progressBar.Get()) {
        bar->SetMaxValue(static_cast<float>(count));
        bar->SetValue(0);
    }
    ShowKills();
    killedHuman = 0;
    falling_ = 0;
    ending_ = false;
}

void HumanSpawnManager::ResetCounts(int32_t count) {
    spawningHumanCount = count;
    total_ = static_cast<float>(count);
    if (host::Slider* bar = progressBar.Get()) {
        bar->SetMaxValue(static_cast<float>(count));
        bar->SetValue(0);
    }
    killedHuman = 0;
    falling_ = 0;
    ending_ = false;
    // Enemies reserved before the reset no longer count against the new budget, nor do they hold
    // back the ending as unbegun ones.
    unbegun_.clear();
    ShowKills();
}

void HumanSpawnManager::HumanKilled() {
    if (host::Text* text = humanCount.Get()) {
        const host::Ref<host::GameObject> counter = text->gameObjectRef();
        host::Tween::PunchScale(counter, {0.15f, 0.15f, 0.15f}, 0.1f, 10, 1).OnComplete([counter] {
            if (host::GameObject* c = counter.Get()) c->transform().SetLocalScale(host::Vec3::one());
        });
    }
    // Capped at the total: a ninth kill in a level of 8 leaves the count at 8, though falling_
    // still rises and needs its own VictimGone.
    killedHuman = std::min(killedHuman + 1, Total());
    ++falling_;
    if (host::Slider* bar = progressBar.Get()) {
        const host::Ref<host::Slider> shown = progressBar;
        // The callbacks hold a reference instead of the pointer, since the slider may be gone
        // before the 0.6 s are over.
        host::Tween::To<float>([shown] { return shown.alive() ? shown.Get()->value : 0.0f; },
                               [shown](float v) {
                                   if (host::Slider* s = shown.Get()) s->SetValue(v);
                               },
                               killedHuman, 0.6f)
            .SetOwner(bar);
    }
    ShowKills();
}

void HumanSpawnManager::VictimGone() {
    // A reset may have zeroed the count while a victim was falling; its late call must not push
    // the count below zero, or the next kill would no longer hold back the ending.
    if (falling_ > 0) --falling_;
}

void HumanSpawnManager::CheckLevelEnding(const host::Args&) {
    // The bar trails the count by its 0.6 s tween; a soldier announces its death 1.3 s after its
    // kill, when the bar has caught up. A vehicle announces at once, while it is still falling:
    // it ends the level itself once its cash has dropped. An announcement made while another
    // victim is still falling, or while an enemy is left (spawned beyond the count), waits.
    const host::Slider* bar = progressBar.Get();
    const float shown = bar ? bar->value : killedHuman;
    if (ending_ || shown < Total() || falling_ > 0 || AnyEnemyLeft()) return;
    // Set before the flags move, so that another death announced during the 0.1 s and 0.25 s
    // tweens cannot start a second swap. Play or a reset clears it.
    ending_ = true;
    host::GameObject* down = flag.Get();
    if (!down) {
        EndLevel();
        return;
    }
    host::Tween::LocalMoveY(*down, -kFlagHeight, 0.1f).SetOwner(*this).OnComplete([this] {
        if (host::GameObject* f = flag.Get()) f->SetActive(false);
        host::GameObject* up = newFlag.Get();
        if (!up) {
            EndLevel();
            return;
        }
        up->SetActive(true);
        host::Tween::LocalMoveY(*up, kFlagHeight, 0.25f).SetOwner(*this).OnComplete([this] { EndLevel(); });
    });
}

void HumanSpawnManager::EndLevel() {
    if (host::Slider* bar = progressBar.Get()) bar->SetValue(0);
    killedHuman = 0;
    // Comes after the bar is zeroed, so that no running tween moves it again, and before
    // FinishLevel, so that tweens started there survive. The counter text is not rewritten and
    // still reads, say, 8/8.
    host::Tweens::KillAll();
    if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
        if (auto* level = levels->levelActor.Get()) level->FinishLevel(true, 0.2f);
    const PlayerManager* players = PlayerManager::Instance.Get();
    if (host::GameObject* player = players ? players->player.Get() : nullptr) {
        auto* anim = player->GetComponent<host::Animator>();
        if (anim) anim->SetBool("Run", false);
        if (auto* controller = player->GetComponent<Game::Actors::Player::PlayerControllerActor>())
            controller->canMove = false;
        if (auto* rb = player->GetComponent<host::Rigidbody>()) rb->SetVelocity(host::Vec3::zero());
        if (anim) anim->SetBool("Shoot", false);
    }
    if (QueueManager* queues = QueueManager::Instance.Get()) queues->canAdd = false;
}

}  // namespace Game::Managers
