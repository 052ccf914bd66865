// Spawns a copy of a template every `interval` seconds at a random spot within `radius` of its
// object, parented to `parent` (or the scene root), up to `maxCount` live copies; a demo.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/scene/Asset.h"

namespace demo {

class DemoSpawner : public host::Component {
public:
    host::TemplateRef prefab;
    float interval = 1;
    float radius = 2;
    int32_t maxCount = 3;
    host::Ref<host::GameObject> parent;
    std::vector<host::Ref<host::GameObject>> spawned;

    void OnTick() override;

    MECH_FIELDS(DemoSpawner, host::Component, MECH_FIELD(prefab), MECH_FIELD(interval), MECH_FIELD(radius),
                MECH_FIELD(maxCount), MECH_FIELD(parent), MECH_FIELD(spawned))

private:
    float wait_ = 0;
};

}  // namespace demo
