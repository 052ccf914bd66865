// Makes a death read differently from a hit: the fighter's body parts topple over (and sink a
// little) around its feet, and a burst effect (dust, a fireball, scrap) goes off where it fell.
// Purely a look: the fighter's own object keeps its place, its rotation and its children the
// rules use (muzzle, cash point), so drops and timings stay as they were. The death paths call
// Play on the dying object; an object without a DeathShow shows nothing more.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/scene/Asset.h"

class DeathShow : public host::Component {
public:
    // The children that make up the body and fall together (not the muzzle, the cash point or
    // anything the rules read).
    std::vector<host::Ref<host::GameObject>> parts;
    // How far the body tips over, degrees about the fighter's right axis (negative: backwards),
    // over `fallTime` seconds, sinking `sink` metres meanwhile.
    float fallAngle = -85;
    float fallTime = 0.35f;
    float sink = 0.2f;
    // The burst shown at the fighter's feet, `burstHeight` metres up, for `burstLife` seconds.
    host::TemplateRef burst;
    float burstHeight = 0.5f;
    float burstLife = 1.2f;
    // A flash (a fireball mesh) at the same place that swells to the uniform scale `flashScale`
    // in `flashTime` seconds and shrinks away again for as long.
    host::TemplateRef flash;
    float flashScale = 5;
    float flashTime = 0.15f;
    // Made at the death: the object the parts now hang from.
    host::Ref<host::GameObject> pivot;

    // Shows the death of the fighter on `dying`, once; nothing when it carries no DeathShow.
    static void Play(host::GameObject& dying);
    bool played() const { return played_; }

    MECH_FIELDS(DeathShow, host::Component, MECH_FIELD(parts), MECH_FIELD(fallAngle), MECH_FIELD(fallTime),
                MECH_FIELD(sink), MECH_FIELD(burst), MECH_FIELD(burstHeight), MECH_FIELD(burstLife),
                MECH_FIELD(flash), MECH_FIELD(flashScale), MECH_FIELD(flashTime), MECH_FIELD(pivot))

private:
    void Show();
    bool played_ = false;
};
