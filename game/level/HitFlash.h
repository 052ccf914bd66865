// Makes a hit show: whenever the health of the fighter on this object drops (a soldier, a
// vehicle, a robot or the player), its models glow for `duration` seconds, then look as before.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {
class MeshRenderer;
}

class HitFlash : public host::Component {
public:
    float duration = 0.1f;
    host::Color glow{0.55f, 0.5f, 0.45f, 1};

    // The fighter's health as its own component keeps it; false when the object has none.
    bool Health(float& hp) const;
    bool flashing() const { return left_ > 0; }

    void OnTick() override;

    MECH_FIELDS(HitFlash, host::Component, MECH_FIELD(duration), MECH_FIELD(glow))

private:
    void Show(bool on);
    bool seen_ = false;
    float last_ = 0, left_ = 0;
    struct Lit {
        host::Ref<host::MeshRenderer> renderer;
        host::Color emission;
    };
    std::vector<Lit> lit_;
};
