// The state dump: every live object of the loaded scenes (template storage excluded) with its
// transform and every component's fields, in hierarchy order, written so that equal states
// give byte-identical files:
//   {"time": S, "frame": N, "objects": [{"path": ..., "name": ..., "tag": ..., "layer": 0,
//     "active": true, "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "components": [{"type": ..., "enabled": true, "fields": {...}}]}]}
// Transforms are local to the parent (as in scene files); floats are written in their shortest
// form that reads back as the same float.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/Field.h"

namespace host {

class World;
class Component;
class AssetResolver;

class StateDump {
public:
    static Json Build(World& world, AssetResolver* assets = nullptr);
    static std::string Text(World& world, AssetResolver* assets = nullptr);
    // Returns false (and logs an error) when the file cannot be written.
    static bool WriteFile(World& world, const std::filesystem::path& file, AssetResolver* assets = nullptr);

    // Every field of one component.
    static Json Fields(Component& c, const FieldWriter& writer);
    // Rewrites numbers that hold a float in their shortest float spelling.
    static void CanonicalFloats(Json& j);
};

}  // namespace host
