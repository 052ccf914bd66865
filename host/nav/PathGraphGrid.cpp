/*
 * Checks the settings and the extent of a navigation grid against fixed limits and says in words
 * what is wrong. Both checks return an empty string for a pass and otherwise the first problem
 * found. One looks at the graph's settings alone, the other at the box to be covered together with
 * the cell size. Neither keeps state or changes its input.
 */
#include "host/nav/PathGraphGrid.h"

#include <cmath>
#include <cstdio>

#include "host/nav/PathGraph.h"

namespace host {

namespace {
std::string Number(double v) {
    // %g keeps six significant digits, so any double fits the buffer; 16777216 reads 1.67772e+07.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// "" when lo <= v <= hi (NaN is out).
std::string Outside(const char* field, float v, float lo, float hi, const char* unit) {
    if (v >= lo && v <= hi) return "";
    return std::string(field) + ": " + Number(v) + " is not between " + Number(lo) + " and " + Number(hi) +
           " " + unit;
}
}  // namespace

std::string PathGraphGrid::FieldProblem(const PathGraph& g) {
    // All five texts are built before the loop starts; their order decides which problem is
    // reported.
    for (std::string why : {Outside("cellSize", g.cellSize, kMinCellSize, kMaxCellSize, "metres"),
                            Outside("agentRadius", g.agentRadius, 0, kMaxAgentRadius, "metres"),
                            Outside("agentHeight", g.agentHeight, kMinAgentHeight, kMaxAgentHeight, "metres"),
                            Outside("maxClimb", g.maxClimb, 0, kMaxClimb, "metres"),
                            Outside("maxSlope", g.maxSlope, 0, 90, "degrees")})
        if (!why.empty()) return why;
    return "";
}

std::string PathGraphGrid::ExtentProblem(float cellSize, const float bmin[3], const float bmax[3]) {
    // Written as a negation so that NaN is refused too, and zero never reaches the divisions
    // below.
    if (!(cellSize >= kMinCellSize && cellSize <= kMaxCellSize)) return "cellSize " + Number(cellSize);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(bmin[i]) || !std::isfinite(bmax[i])) return "the colliders reach out to infinity";
    // In double, the difference of two huge finite floats cannot overflow, nor can the cell
    // counts.
    const double cs = cellSize;
    // Rounded as Recast rounds them.
    const double width = std::floor((double(bmax[0]) - bmin[0]) / cs + 0.5);
    const double depth = std::floor((double(bmax[2]) - bmin[2]) / cs + 0.5);
    // Height rounds up, so a part step counts whole: 0.25 m takes 3 steps.
    const double steps = std::ceil((double(bmax[1]) - bmin[1]) / kCellHeight);
    const std::string box = "the colliders span " + Number(double(bmax[0]) - bmin[0]) + " x " +
                            Number(double(bmax[1]) - bmin[1]) + " x " + Number(double(bmax[2]) - bmin[2]) +
                            " m, from (" + Number(bmin[0]) + ", " + Number(bmin[1]) + ", " + Number(bmin[2]) +
                            ") to (" + Number(bmax[0]) + ", " + Number(bmax[1]) + ", " + Number(bmax[2]) +
                            ")";
    // Under half a cell rounds to 0: 0.1 m at cellSize 0.25 gives floor(0.9).
    if (width < 1 || depth < 1) return box + ": less than one cell of cellSize " + Number(cs) + " across";
    // At cellSize 0.25 a side of 1000 m gives 4000 cells and passes; 1100 m gives 4400 and is
    // refused.
    if (width > kMaxSide || depth > kMaxSide || width * depth > kMaxCells)
        return box + ": a grid of " + Number(width) + " x " + Number(depth) + " cells at cellSize " +
               Number(cs) + " (at most " + Number(kMaxSide) + " a side and " + Number(kMaxCells) + " in all)";
    if (steps > kMaxHeightSteps)
        return box + ": " + Number(steps) + " steps of " + Number(kCellHeight) + " m high (at most " +
               Number(kMaxHeightSteps) + ")";
    return "";
}

}  // namespace host
