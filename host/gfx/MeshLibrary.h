// Meshes by name: the built-in primitives ("box", "sphere", "cylinder", "capsule", "plane",
// "quad") and Wavefront OBJ files under the assets directory ("models/robot.obj"). Each is built
// or read once and shared.
//
// Primitive sizes: box 1 m cube; sphere 1 m across; cylinder and capsule 2 m tall, 0.5 m radius;
// plane 10 x 10 m on XZ facing up; quad 1 x 1 m on XY facing -Z. All centred on the origin.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/gfx/Mesh.h"

namespace host {

class MeshLibrary {
public:
    // The mesh, or nullptr (with one logged error per name) when it is unknown or unreadable.
    static std::shared_ptr<const Mesh> Get(std::string_view name);
    static bool IsPrimitive(std::string_view name);
    // How many coarser versions the round primitives have.
    static constexpr int kCoarserLevels = 2;
    // A coarser version of a round primitive ("sphere", "capsule") for drawing it small on
    // screen: level 1 has about half the segments of Get(name), level 2 about a third. Same
    // size, bounds and winding. nullptr for other names and levels.
    static std::shared_ptr<const Mesh> GetCoarser(std::string_view name, int level);
    // The directory OBJ names are relative to: $MECHLINE_ASSETS, else the source tree's assets/.
    static std::filesystem::path AssetsDirectory();
    // Parses OBJ text (v, vn, f with polygons fanned; negative indices allowed). Throws
    // std::runtime_error with the line number on bad content.
    static Mesh ParseObj(std::string_view text, std::string name);
};

}  // namespace host
