/*
 * Watches one fighter's health from tick to tick and lights its models briefly when it falls.
 * Health reads the value from whichever fighter component is present, OnTick compares it with the
 * last reading and runs the countdown, and Show swaps the emission colours.
 */
#include "game/level/HitFlash.h"

#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/RobotActor.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/gfx/MeshRenderer.h"

bool HitFlash::Health(float& hp) const {
    const host::GameObject& o = gameObject();
    if (const auto* h = o.GetComponent<HumanActor>()) return hp = h->humanHP, true;
    if (const auto* v = o.GetComponent<EnemyVehicle>()) return hp = v->hp, true;
    if (const auto* r = o.GetComponent<RobotActor>()) return hp = r->robotHP, true;
    if (const auto* p = o.GetComponent<PlayerStackingActor>()) return hp = p->playerHP, true;
    return false;
}

void HitFlash::Show(bool on) {
    // The original colours are stored at the first flash and reused afterwards, so a renderer
    // added later does not glow.
    if (on && lit_.empty())
        for (host::MeshRenderer* r : gameObject().GetComponentsInChildren<host::MeshRenderer>())
            lit_.push_back({host::Ref<host::MeshRenderer>(r->handle()),
                            r->drawnMaterial() ? r->drawnMaterial()->emission : host::Color{0, 0, 0, 1}});
    for (Lit& l : lit_)
        if (host::MeshRenderer* r = l.renderer.Get()) r->material().emission = on ? glow : l.emission;
}

void HitFlash::OnTick() {
    float hp = 0;
    if (!Health(hp)) return;
    // A drop to zero or below starts no flash, but one already running still counts down.
    if (seen_ && hp < last_ && hp > 0) {
        // A hit during a flash only restarts the time; the models are already lit.
        if (left_ <= 0) Show(true);
        left_ = duration;
    } else if (left_ > 0) {
        left_ -= host::World::Current().time().deltaTime;
        if (left_ <= 0) Show(false);
    }
    seen_ = true;
    last_ = hp;
}
