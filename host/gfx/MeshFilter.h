// Which mesh an object draws: a primitive name ("box", "sphere", ...) or an OBJ file path
// under the assets directory. The object's MeshRenderer draws it.
#pragma once

#include <memory>
#include <string>

#include "host/core/Component.h"
#include "host/gfx/Mesh.h"

namespace host {

class MeshFilter : public Component {
public:
    std::string mesh = "box";

    // The mesh data (cached by name), or nullptr when the name leads nowhere.
    std::shared_ptr<const Mesh> sharedMesh() const;

    MECH_FIELDS(MeshFilter, Component, MECH_FIELD(mesh))
};

}  // namespace host
