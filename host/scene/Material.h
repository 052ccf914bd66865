// A material asset: the colours and shader settings a renderer draws a surface with. Loaded
// from {"asset": "Material", "fields": {...}} files and shared between users (Asset<Material>).
#pragma once

#include <map>
#include <string>

#include "host/core/Math.h"
#include "host/scene/Asset.h"

namespace host {

struct Material {
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    std::string texture;                  // an image path under the assets folder, or empty
    std::map<std::string, float> floats;  // named shader properties ("_Glossiness": 0.5)

    static const FieldTable& Fields();
};

using MaterialRef = Asset<Material>;

}  // namespace host
