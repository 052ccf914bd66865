// The camera rig: moves after the player every physics step (or after each frame in animation
// mode), with a slight extra drift along x once an unarmed player walks past FakeOrigin, the
// line where the battlefield begins.
#pragma once

#include "framework/Actor.h"
#include "host/core/Math.h"
#include "shell/LevelManager.h"

class CameraFollowScript : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
public:
    // false: follow in the physics step; true: follow after each frame.
    bool animationMode = false;
    // Interpolation fraction per step.
    float smoothedSpeed = 0.125f;
    // x beyond which the extra drift applies.
    float FakeOrigin = 40;

    // Spherical interpolation of two positions taken as vectors from the world origin: the
    // direction turns along the great circle by t, the length goes linearly.
    static host::Vec3 Slerp(host::Vec3 a, host::Vec3 b, float t);
    // Where the rig goes from `rig` for a player at `player` (armed or not).
    // Never infinite or NaN: a step that would be gives the player's place (or the rig's).
    host::Vec3 Follow(host::Vec3 rig, host::Vec3 player, bool armed) const;
    // `next` when finite, else the player's position, else the rig's, else the origin.
    static host::Vec3 Recover(host::Vec3 next, host::Vec3 rig, host::Vec3 player);

    // Takes over its physics-step and after-frame hooks.
    CameraFollowScript() {
        TakeOver(Hook::FixedTick);
        TakeOver(Hook::LateTick);
    }

    MECH_FIELDS(CameraFollowScript, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(animationMode), MECH_FIELD(smoothedSpeed), MECH_FIELD(FakeOrigin))

protected:
    void MB_FixedTick() override;
    void MB_LateTick() override;

private:
    // The player's scene object, or null.
    static host::GameObject* Player();
};
