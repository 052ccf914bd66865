// A camera's own sky, drawn when the camera clears with a skybox (before the environment's).
#pragma once

#include "host/core/Component.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"

namespace host {

class Skybox : public Component {
public:
    MaterialRef material;

    MECH_FIELDS(Skybox, Component, MECH_FIELD(material))
};

}  // namespace host
