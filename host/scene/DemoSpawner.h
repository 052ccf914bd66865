// Spawns a copy of a template every `interval` seconds at a random spot within `radius` of its
// object, parented to `parent` (or the scene root), up to `maxCount` live copies; a demo.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/scene/Asset.h"

namespace host {

class DemoSpawner : public Component {
public:
    TemplateRef prefab;
    float interval = 1;
    float radius = 2;
    int32_t maxCount = 3;
    Ref<GameObject> parent;
    std::vector<Ref<GameObject>> spawned;

    void OnTick() override;

    MECH_FIELDS(DemoSpawner, Component, MECH_FIELD(prefab), MECH_FIELD(interval), MECH_FIELD(radius),
                MECH_FIELD(maxCount), MECH_FIELD(parent), MECH_FIELD(spawned))

private:
    float wait_ = 0;
};

}  // namespace host
