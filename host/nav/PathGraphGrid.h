// The bounds of the grid a path graph may ask Recast for. A cell size, agent size or extent
// beyond them would take hundreds of megabytes, build a mesh nothing can walk on, or crash
// inside Recast (an empty or overflowing grid), so those builds are refused with a reason.
#pragma once

#include <string>

namespace host {

class PathGraph;

struct PathGraphGrid {
    static constexpr float kMinCellSize = 0.1f;  // metres
    static constexpr float kMaxCellSize = 10.0f;
    static constexpr float kCellHeight = 0.1f;  // metres per vertical step
    // At least three steps (Recast's smallest walkable height), at most what a span records.
    static constexpr float kMinAgentHeight = 3 * kCellHeight;
    static constexpr float kMaxAgentHeight = 25.0f;
    static constexpr float kMaxAgentRadius = 10.0f;
    static constexpr float kMaxClimb = 25.0f;
    // Cells of the horizontal grid: 4096 x 4096 at most, 16 Mi in all (about 200 MB of
    // height field at worst); the vertical extent fits the spans' 13-bit heights.
    static constexpr double kMaxSide = 4096;
    static constexpr double kMaxCells = 16.0 * 1024 * 1024;
    static constexpr double kMaxHeightSteps = 8191;

    // "field: why" for the first field out of its bounds; empty when all are in.
    static std::string FieldProblem(const PathGraph& graph);
    // Why a grid of `cellSize` over the box bmin..bmax cannot be built; empty when it can.
    static std::string ExtentProblem(float cellSize, const float bmin[3], const float bmax[3]);
};

}  // namespace host
