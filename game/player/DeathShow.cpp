/*
 * Runs the visual side of a death: Play looks for the component on the dying object and hands over
 * to Show, which does its work once per component. Show hangs the body parts under a new pivot and
 * tweens that pivot, then spawns the burst and the flash at one point above the object's position.
 * The fall tweens are owned by this component, while both effects are created under the current
 * level's root with a timed destruction of their own.
 */
#include "game/player/DeathShow.h"

#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"

namespace {
// Whether `part` lies below `root` in the hierarchy.
bool Within(const host::GameObject& part, const host::GameObject& root) {
    // The walk starts at the parent, so an object is not within itself: the fighter's own object
    // listed in `parts` is skipped instead of being hung under its own child.
    for (const host::GameObject* p = part.parent(); p; p = p->parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

void DeathShow::Play(host::GameObject& dying) {
    if (DeathShow* show = dying.GetComponent<DeathShow>()) show->Show();
}

void DeathShow::Show() {
    if (played_) return;
    played_ = true;
    host::World& world = host::World::Current();
    // A negative fallTime turns the topple off while burst and flash still play; zero passes and
    // becomes a 0.0001 second fall.
    if (fallTime >= 0 && !parts.empty()) {
        // The pivot sits at the fighter's feet with no turn of its own, so the parts keep their
        // places as they move under it; the tweens then tip and lower it alone.
        host::GameObject& fall = world.CreateObject("Fall", &gameObject());
        fall.transform().SetLocalPosition(host::Vec3::zero());
        fall.transform().SetLocalRotation(host::Quat::identity());
        fall.transform().SetLocalScale(host::Vec3::one());
        for (const host::Ref<host::GameObject>& p : parts)
            if (host::GameObject* part = p.Get(); part && Within(*part, gameObject()))
                part->transform().SetParent(&fall.transform(), true);
        pivot = fall.ref();
        const float t = fallTime > 0 ? fallTime : 0.0001f;
        host::Tween::LocalRotate(pivot, {fallAngle, 0, 0}, t).SetEase(host::Ease::InQuad).SetOwner(*this);
        host::Tween::LocalMoveY(pivot, -sink, t).SetEase(host::Ease::InQuad).SetOwner(*this);
    }
    const host::Vec3 at = transform().position() + host::Vec3::up() * burstHeight;
    if (const host::GameObject* effect = burst.Get())
        world.Destroy(world.Instantiate(*effect, at, host::Quat::identity(),
                                        Game::Managers::GameManagerPlus::CurrentLevelRoot()),
                      burstLife);
    if (const host::GameObject* effect = flash.Get()) {
        host::GameObject& ball = world.Instantiate(*effect, at, host::Quat::identity(),
                                                   Game::Managers::GameManagerPlus::CurrentLevelRoot());
        const float t = flashTime > 0 ? flashTime : 0.0001f;
        // With flashTime 0.15 the ball lives 0.35 seconds: 0.15 growing, 0.15 shrinking and 0.05
        // to spare, so the second tween can finish first.
        world.Destroy(ball, 2 * t + 0.05f);
        const host::Ref<host::GameObject> ref = ball.ref();
        ball.transform().SetLocalScale(host::Vec3::one() * (flashScale * 0.1f));
        host::Tween::Scale(ref, flashScale, t).SetEase(host::Ease::OutQuad).OnComplete([ref, t] {
            host::Tween::Scale(ref, 0, t).SetEase(host::Ease::InQuad);
        });
    }
}
