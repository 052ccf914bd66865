/*
 * Moves the camera rig a fraction of the way to the player on each step. The two tick hooks test
 * animationMode in opposite senses, so just one of them moves the rig; both interpolate with Slerp
 * and pass the result through Recover, but only the physics step adds the drift.
 */
#include "game/production/CameraFollowScript.h"

#include <algorithm>
#include <cmath>

#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "host/core/GameObject.h"

host::Vec3 CameraFollowScript::Slerp(host::Vec3 a, host::Vec3 b, float t) {
    t = host::Clamp01(t);
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so a straight line is used.
    if (la < 1e-6f || lb < 1e-6f) return host::Lerp(a, b, t);
    const host::Vec3 da = a / la;
    const host::Vec3 db = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosine = std::clamp(host::Dot(da, db), -1.0f, 1.0f);
    const host::Vec3 across = db - da * cosine;  // the part of db at right angles to da
    host::Vec3 direction;
    if (across.sqrMagnitude() < 1e-12f) {
        // Parallel vectors keep their direction; opposite ones define no turning plane, so the
        // direction flips from da to db halfway, and at t = 0.5, where the blend cancels out, da
        // stands in.
        direction = cosine > 0 ? da : host::Lerp(da, db, t).normalized();
        if (direction.sqrMagnitude() < 0.5f) direction = da;
    } else {
        // At t = 0.125 a right angle between the two turns the rig by 11.25 degrees.
        const float angle = std::acos(cosine) * t;
        direction = da * std::cos(angle) + across.normalized() * std::sin(angle);
    }
    return direction * host::Lerp(la, lb, t);
}

namespace {
bool Finite(host::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

host::Vec3 CameraFollowScript::Follow(host::Vec3 rig, host::Vec3 player, bool armed) const {
    host::Vec3 p = Slerp(rig, player, smoothedSpeed);
    // With FakeOrigin 40, a player at x = 56 adds 16 * 0.0625 = 1 to this step's x.
    if (!armed && player.x > FakeOrigin) p = {p.x + (player.x - FakeOrigin) * 0.0625f, p.y, p.z};
    return Recover(p, rig, player);
}

host::Vec3 CameraFollowScript::Recover(host::Vec3 next, host::Vec3 rig, host::Vec3 player) {
    if (Finite(next)) return next;
    // Out of range (a player thrown 1e20 away overflows the interpolation) or already broken:
    // the rig jumps to the player, or stays, rather than carrying the fault on.
    if (Finite(player)) return player;
    return Finite(rig) ? rig : host::Vec3{};
}

host::GameObject* CameraFollowScript::Player() {
    const Game::Managers::PlayerManager* players = Game::Managers::PlayerManager::Instance.Get();
    return players ? players->player.Get() : nullptr;
}

void CameraFollowScript::MB_FixedTick() {
    if (animationMode) return;
    host::GameObject* player = Player();
    if (!player) return;
    const PlayerStackingActor* stacking = player->GetComponent<PlayerStackingActor>();
    // A player without the stacking component counts as unarmed, so the drift applies.
    const bool armed = stacking && stacking->gun;
    transform().SetPosition(Follow(transform().position(), player->transform().position(), armed));
}

void CameraFollowScript::MB_LateTick() {
    if (!animationMode) return;
    if (host::GameObject* player = Player())
        transform().SetPosition(
            Recover(Slerp(transform().position(), player->transform().position(), smoothedSpeed),
                    transform().position(), player->transform().position()));
}
