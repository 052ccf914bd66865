// A renderer on one part of a model (a robot's arm, a soldier's body). Drawn like a
// MeshRenderer; the part moves with its object, which the animation drives.
#pragma once

#include "host/gfx/MeshRenderer.h"

namespace host {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    MECH_FIELDS(SkinnedMeshRenderer, MeshRenderer)
};

}  // namespace host
