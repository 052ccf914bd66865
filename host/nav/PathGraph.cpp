#include "host/nav/PathGraph.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/nav/NavAgentBase.h"
#include "host/nav/NavSystem.h"
#include "host/nav/PathGraphGrid.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"

namespace host {

namespace {
// The crowd starts with room for this many agents and doubles when full.
constexpr int kFirstCrowdCapacity = 32;
// These two size the stack buffers for corners and path polygons; the same numbers go to Detour as
// the limit of what it may write.
constexpr int kMaxStraight = 64;
constexpr int kMaxPath = 512;
// Scan sets this on walkable polygons and data_->filter asks for it; a polygon without the flag is
// passed over by the queries made with that filter.
constexpr unsigned short kWalkFlag = 1;
// The normal crowd behaviour of an agent. Update takes DT_CROWD_SEPARATION out while the agent is
// homing.
constexpr unsigned char kFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                 DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

// Lets unique_ptr release Recast and Detour objects through the libraries' own free functions,
// which must pair with the allocation functions that made them.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
}  // namespace

// The query and the crowd keep plain pointers to the mesh. Members are destroyed in reverse order
// of declaration, so `mesh` has to stay above them to outlive both.
struct NavMeshData {
    std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>> mesh;
    std::unique_ptr<dtNavMeshQuery, Deleter<dtNavMeshQuery, dtFreeNavMeshQuery>> query;
    std::unique_ptr<dtCrowd, Deleter<dtCrowd, dtFreeCrowd>> crowd;
    dtQueryFilter filter;
    int polygons = 0;
};

namespace {

// All boxes share one vertex and one index buffer in the layout Recast expects: three floats per
// vertex, three indices per triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> walkable;  // per triangle: may be walked on
    struct Volume {
        std::vector<float> hull;  // x, y, z per point of the footprint
        float bottom, top;
    };
    std::vector<Volume> volumes;
    // The bounds start inside out so that the first vertex sets both ends. Scan returns before
    // using them when no box was added.
    float bmin[3] = {1e30f, 1e30f, 1e30f};
    float bmax[3] = {-1e30f, -1e30f, -1e30f};
};

// The eight corners of a collider's box (its bounding box for spheres and capsules), world space.
void Corners(const Collider& c, Vec3 out[8]) {
    Collider::ShapeDesc d = c.shapeDesc();
    if (d.shape == Collider::Shape::Box) {
        const Transform& t = c.transform();
        Vec3 h = Scale(d.size, t.lossyScale()) * 0.5f;
        Quat q = t.rotation();
        Vec3 center = c.worldCenter();
        for (int i = 0; i < 8; ++i) {
            // Bit 0 of the index picks +x, bit 1 +y and bit 2 +z, so corner 5 is (+x, -y, +z). The
            // face table in AddBox relies on this numbering, and the bounds case below keeps it
            // too.
            Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            out[i] = center + q * local;
        }
        return;
    }
    Bounds b = c.bounds();
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}

// Convex hull of points in the XZ plane (monotone chain), counter-clockwise seen from above.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    // Both passes need the points ordered by x and then by z, which Vec2 carries in its y.
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> h(p.size() * 2);
    size_t k = 0;
    // Builds one side of the outline from left to right. A point that makes no left turn is
    // dropped, and since the test is <= 0, duplicates and points on a straight edge go as well:
    // the eight corners of an unrotated box leave four.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Comes back from right to left for the other side; t stops the pops from eating into the side
    // already built.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The second pass ends on the starting point again, so the last entry is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Adds a box as twelve triangles and grows the bounds. Every triangle gets its own entry in
// `walkable`, so that list must stay in step with `tris`.
void AddBox(Geometry& g, const Vec3 c[8], bool walkable) {
    // Indices of this box start after the vertices already stored: with two boxes before it, base
    // is 16.
    int base = static_cast<int>(g.verts.size() / 3);
    Vec3 mid{};
    for (int i = 0; i < 8; ++i) {
        g.verts.insert(g.verts.end(), {c[i].x, c[i].y, c[i].z});
        mid += c[i] / 8.0f;
        g.bmin[0] = std::min(g.bmin[0], c[i].x);
        g.bmin[1] = std::min(g.bmin[1], c[i].y);
        g.bmin[2] = std::min(g.bmin[2], c[i].z);
        g.bmax[0] = std::max(g.bmax[0], c[i].x);
        g.bmax[1] = std::max(g.bmax[1], c[i].y);
        g.bmax[2] = std::max(g.bmax[2], c[i].z);
    }
    // Faces by corner bits: -x, +x, -y, +y, -z, +z.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        Vec3 fc = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) / 4.0f;
        // Points from the middle of the box to the middle of the face, which is outwards whatever
        // the rotation or a mirroring scale did to the corner order.
        Vec3 out = fc - mid;
        for (int t = 0; t < 2; ++t) {
            // Splits the quad along the diagonal from f[0] to f[2]: first corners 0, 1, 2 of the
            // face, then 0, 2, 3.
            int a = f[0], b = f[1 + t], d = f[2 + t];
            // Recast takes (v1 - v0) x (v2 - v0) as the face normal: make it point outwards.
            if (Dot(Cross(c[b] - c[a], c[d] - c[a]), out) < 0) std::swap(b, d);
            g.tris.insert(g.tris.end(), {base + a, base + b, base + d});
            g.walkable.push_back(walkable ? 1 : 0);
        }
    }
}

// Collects the static solid colliders of the current world. Each one ends up twice in the result:
// as a box whose surface is rasterized, and as a volume that blocks floor.
Geometry Gather(const PathGraph& graph) {
    Geometry g;
    for (Collider* c : World::Current().FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
        LayerMask bit = LayerBit(c->gameObject().layer());
        // The obstacle layers win: a collider on a layer found in both masks only blocks. One in
        // neither mask is left out entirely and agents walk through it.
        bool obstacle = (graph.obstacleLayers & bit) != 0;
        bool walkable = !obstacle && (graph.walkableLayers & bit) != 0;
        if (!obstacle && !walkable) continue;
        Vec3 corners[8];
        Corners(*c, corners);
        AddBox(g, corners, walkable);
        // The solid volume blocks the floor inside it (Recast sees a closed box as hollow).
        Geometry::Volume v;
        std::vector<Vec2> pts;
        v.bottom = 1e30f;
        v.top = -1e30f;
        for (auto& p : corners) {
            pts.push_back({p.x, p.z});
            v.bottom = std::min(v.bottom, p.y);
            v.top = std::max(v.top, p.y);
        }
        // The bottom height only fills the y slot; Recast takes the vertical range of the volume
        // from the separate hmin and hmax in Scan.
        for (Vec2 p : Hull(pts)) v.hull.insert(v.hull.end(), {p.x, v.bottom, p.y});
        g.volumes.push_back(std::move(v));
    }
    return g;
}

// FNV-1a over the build's input: the geometry and the settings that shape the mesh.
struct InputHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Span(const std::vector<T>& v) {
        const size_t n = v.size();
        Bytes(&n, sizeof n);
        if (n) Bytes(v.data(), n * sizeof(T));
    }
};

uint64_t HashOf(const Geometry& g, const PathGraph& graph) {
    InputHash x;
    x.Span(g.verts);
    x.Span(g.tris);
    x.Span(g.walkable);
    for (const auto& v : g.volumes) {
        x.Span(v.hull);
        x.Bytes(&v.bottom, sizeof v.bottom);
        x.Bytes(&v.top, sizeof v.top);
    }
    const float settings[] = {graph.agentRadius, graph.agentHeight, graph.maxClimb, graph.maxSlope,
                              graph.cellSize};
    x.Bytes(settings, sizeof settings);
    return x.h == 0 ? 1 : x.h;
}

}  // namespace

PathGraph::PathGraph() = default;

// The crowd goes away with data_, so agents still attached only need their links cleared, not a
// removal from the crowd.
PathGraph::~PathGraph() {
    for (NavAgentBase* a : agents_) {
        a->attached_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

void PathGraph::CheckFields() const {
    if (std::string why = PathGraphGrid::FieldProblem(*this); !why.empty()) throw FieldError(why);
}

void PathGraph::OnEnabled() {
    NavSystem::Of(World::Current()).Add(*this);
}

// Detach erases from agents_, hence the loop over a copy. Find is used instead of Of so that
// shutting down never creates a system. The mesh itself stays in data_, so enabling the graph
// again needs no new scan.
void PathGraph::OnDisabled() {
    for (NavAgentBase* a : std::vector<NavAgentBase*>(agents_)) Detach(*a);
    if (NavSystem* s = NavSystem::Find(World::Current())) s->Remove(*this);
}

void PathGraph::OnBegin() {
    // A scan made by someone else before this point is kept.
    if (scanOnStart && !scanned()) Scan();
}

bool PathGraph::scanned() const {
    return data_ && data_->polygons > 0;
}
int PathGraph::polygonCount() const {
    return data_ ? data_->polygons : 0;
}

bool PathGraph::Scan() {
    // A level on its way out needs no new mesh.
    if (gameObject().destroying() || !gameObject().activeInHierarchy()) return scanned();
    Geometry g = Gather(*this);
    const uint64_t input = HashOf(g, *this);
    if (data_ && input == builtFrom_) return true;  // the mesh is already this input's
    // Agents leave the old mesh; they come back onto the new one below.
    for (NavAgentBase* a : agents_) a->crowdIndex_ = -1;
    data_.reset();
    builtFrom_ = 0;
    ++builds_;
    auto fail = [&](const std::string& why) {
        Log::Warning("PathGraph " + gameObject().Path() + ": " + why);
        data_.reset();
        return false;
    };
    if (g.tris.empty()) return fail("no walkable geometry to scan");
    if (std::string why = PathGraphGrid::FieldProblem(*this); !why.empty())
        return fail("the grid is refused: " + why);

    rcConfig cfg{};
    cfg.cs = cellSize;
    cfg.ch = PathGraphGrid::kCellHeight;
    cfg.walkableSlopeAngle = maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] = g.bmin[i] - (i == 1 ? 1.0f : 1.0f);
        cfg.bmax[i] = g.bmax[i] + (i == 1 ? agentHeight + 1.0f : 1.0f);
    }
    if (std::string why = PathGraphGrid::ExtentProblem(cfg.cs, cfg.bmin, cfg.bmax); !why.empty())
        return fail("the grid is refused: " + why);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    {
        // Walkable by slope, only for triangles of walkable colliders.
        std::vector<unsigned char> bySlope(static_cast<size_t>(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris,
                                bySlope.data());
        for (int i = 0; i < ntris; ++i)
            areas[size_t(i)] = g.walkable[size_t(i)] ? bySlope[size_t(i)] : RC_NULL_AREA;
    }

    std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("cannot make the height field");
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *hf,
                              cfg.walkableClimb))
        return fail("cannot rasterize the geometry");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("cannot compact the height field");
    hf.reset();
    // Floor inside solid volumes (from just below their bottom to below their top) is blocked.
    for (const auto& v : g.volumes) {
        float hmin = v.bottom - 0.05f, hmax = v.top - 0.15f;
        if (hmax <= hmin || v.hull.size() < 9) continue;
        rcMarkConvexPolyArea(&ctx, v.hull.data(), static_cast<int>(v.hull.size() / 3), hmin, hmax,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("cannot erode the walkable area");
    // Monotone partitioning: about twice as fast as watershed, with longer polygons that the
    // path corridor straightens anyway.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("cannot build regions");

    std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("cannot build contours");
    std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("cannot build polygons");
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>> dmesh(
        rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("cannot build the detail mesh");
    if (pmesh->npolys == 0) return fail("nothing walkable: no floor wide enough for the agents");
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navSize))
        return fail("cannot make the navigation mesh data");

    auto data = std::make_unique<NavMeshData>();
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return fail("cannot start the navigation mesh");
    }
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 4096)))
        return fail("cannot start queries");
    int capacity = kFirstCrowdCapacity;
    while (static_cast<size_t>(capacity) < agents_.size()) capacity *= 2;
    if (!MakeCrowd(*data, capacity)) return fail("cannot start the crowd");
    data->filter.setIncludeFlags(kWalkFlag);
    data->filter.setExcludeFlags(0);
    data->polygons = pmesh->npolys;
    data_ = std::move(data);
    builtFrom_ = input;
    for (NavAgentBase* a : agents_) Readd(*a);
    return true;
}

// A crowd on the mesh with room for `capacity` agents: its update walks every slot, so it is
// sized to the agents there are rather than to the most there could be.
bool PathGraph::MakeCrowd(NavMeshData& data, int capacity) {
    data.crowd.reset(dtAllocCrowd());
    if (!data.crowd || !data.crowd->init(capacity, std::max(agentRadius, 0.1f) * 2, data.mesh.get())) {
        data.crowd.reset();
        return false;
    }
    dtObstacleAvoidanceParams oa = *data.crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 2;
    data.crowd->setObstacleAvoidanceParams(0, &oa);
    crowdCapacity_ = capacity;
    bySlot_.assign(static_cast<size_t>(capacity), nullptr);
    return true;
}

const dtNavMesh* PathGraph::navMesh() const {
    return data_ ? data_->mesh.get() : nullptr;
}

bool PathGraph::ClosestPoint(Vec3 p, Vec3& out, float range) const {
    if (!scanned()) return false;
    // The vertical reach is larger than the horizontal one, so a point well above or below the
    // floor still finds it: with range 5 and height 2 it is 8.
    const float ext[3] = {range, std::max(range, agentHeight * 4), range};
    const float pos[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, and only the zero reference shows
    // it. `out` is left untouched on false.
    if (dtStatusFailed(data_->query->findNearestPoly(pos, ext, &data_->filter, &ref, nearest)) || !ref)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the polygons between them and pulls that strip into corners.
// `corners` is cleared first, so it is empty on Invalid.
PathStatus PathGraph::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!scanned()) return PathStatus::Invalid;
    dtNavMeshQuery& q = *data_->query;
    const float ext[3] = {2, 4, 2};
    const float farExt[3] = {1000, 1000, 1000};
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float sa[3], sb[3];
    dtPolyRef ra = 0, rb = 0;
    q.findNearestPoly(a, ext, &data_->filter, &ra, sa);
    // The start has to lie near the mesh; only the goal gets the wide search below.
    if (!ra) return PathStatus::Invalid;
    q.findNearestPoly(b, ext, &data_->filter, &rb, sb);
    bool offMesh = !rb;
    // A goal 10 m outside the mesh misses the first search and lands here on the nearest mesh
    // point, which makes the result Partial at best.
    if (offMesh) q.findNearestPoly(b, farExt, &data_->filter, &rb, sb);
    if (!rb) return PathStatus::Invalid;
    dtPolyRef path[kMaxPath];
    int n = 0;
    dtStatus st = q.findPath(ra, rb, sa, sb, &data_->filter, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return PathStatus::Invalid;
    float end[3];
    rcVcopy(end, sb);
    bool partial = offMesh || path[n - 1] != rb || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // When the goal's polygon cannot be reached, Detour's path ends at the polygon it found
    // nearest to it. The end moves to the closest point there, so the corners stay on the mesh.
    if (path[n - 1] != rb) q.closestPointOnPoly(path[n - 1], sb, end, nullptr);
    float straight[kMaxStraight * 3];
    int ns = 0;
    q.findStraightPath(sa, end, path, n, straight, nullptr, nullptr, &ns, kMaxStraight);
    for (int i = 0; i < ns; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

// ---------------------------------------------------------------- agents

namespace {

float Sq(float x) {
    return x * x;
}

// Within this distance (metres) of one place for kStillTime seconds an agent stands still.
constexpr float kStillRadius = 0.03f;
constexpr float kStillTime = 0.25f;
// How much farther than touching a standing neighbour may be and still block the way.
constexpr float kBlockGap = 0.3f;

// Length from the agent along the corners its crowd found this frame; `whole` when they reach
// the end of its corridor, else the rest is counted as a straight line to that end.
float CornerDistance(const dtCrowdAgent& ca, bool& whole) {
    float left = 0;
    Vec3 prev{ca.npos[0], ca.npos[1], ca.npos[2]};
    for (int i = 0; i < ca.ncorners; ++i) {
        Vec3 c{ca.cornerVerts[i * 3], ca.cornerVerts[i * 3 + 1], ca.cornerVerts[i * 3 + 2]};
        left += Distance(prev, c);
        prev = c;
    }
    // Having no corners counts as whole with length 0, which Update takes as arrival.
    whole = ca.ncorners == 0 || (ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!whole) {
        const float* tp = ca.corridor.getTarget();
        // For example, corners 3 m and then 4 m along, with the corridor's end 5 m beyond the last
        // one, give 12.
        left += Distance(prev, Vec3{tp[0], tp[1], tp[2]});
    }
    return left;
}

}  // namespace

// Runs a straight-path search over the entire corridor, which costs more than CornerDistance, so
// Update calls it only near the end. An empty corridor gives 0.
float PathGraph::PathDistance(const dtCrowdAgent& ca) const {
    const dtPolyRef* path = ca.corridor.getPath();
    int npath = ca.corridor.getPathCount();
    float straight[kMaxStraight * 3];
    int ns = 0;
    if (npath > 0)
        data_->query->findStraightPath(ca.npos, ca.corridor.getTarget(), path, npath, straight, nullptr,
                                       nullptr, &ns, kMaxStraight);
    float left = 0;
    Vec3 prev{ca.npos[0], ca.npos[1], ca.npos[2]};
    for (int i = 0; i < ns; ++i) {
        Vec3 c{straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]};
        left += Distance(prev, c);
        prev = c;
    }
    return left;
}

bool PathGraph::BlockedByStanding(const NavAgentBase& agent, const dtCrowdAgent& ca) const {
    const float* tp = ca.corridor.getTarget();
    const Vec2 toEnd{tp[0] - ca.npos[0], tp[2] - ca.npos[2]};
    for (int i = 0; i < ca.nneis; ++i) {
        const int index = ca.neis[i].idx;
        const NavAgentBase* other =
            index >= 0 && static_cast<size_t>(index) < bySlot_.size() ? bySlot_[size_t(index)] : nullptr;
        if (!other || other == &agent || !other->arrived_ || !other->stopped_) continue;
        const dtCrowdAgent* nb = data_->crowd->getAgent(index);
        const Vec2 toOther{nb->npos[0] - ca.npos[0], nb->npos[2] - ca.npos[2]};
        const float touching = ca.params.radius + nb->params.radius + kBlockGap;
        if (toOther.magnitude() <= touching && toOther.x * toEnd.x + toOther.y * toEnd.y > 0) return true;
    }
    return false;
}

float PathGraph::RemainingPath(const NavAgentBase& agent) const {
    // Without a place in the crowd there is no corridor to measure, so the last known value is
    // returned.
    if (!data_ || agent.crowdIndex_ < 0) return agent.remaining_;
    return PathDistance(*data_->crowd->getAgent(agent.crowdIndex_));
}

void PathGraph::Attach(NavAgentBase& agent) {
    if (agent.attached_ == this) return;
    agent.attached_ = this;
    agent.crowdIndex_ = -1;
    agents_.push_back(&agent);
    if (data_ && agents_.size() > static_cast<size_t>(crowdCapacity_)) {
        // Full: a crowd twice the size (agents attach before the frame's update, never during it),
        // with everyone on it again.
        if (!MakeCrowd(*data_, crowdCapacity_ * 2)) {
            Log::Warning("PathGraph " + gameObject().Path() + ": cannot grow the crowd");
            data_.reset();
            builtFrom_ = 0;
        }
        for (NavAgentBase* a : agents_) a->crowdIndex_ = -1;
        for (NavAgentBase* a : agents_)
            if (a != &agent) Readd(*a);
    }
    Readd(agent);
}

void PathGraph::Detach(NavAgentBase& agent) {
    if (agent.attached_ != this) return;
    if (data_ && agent.crowdIndex_ >= 0) {
        data_->crowd->removeAgent(agent.crowdIndex_);
        bySlot_[size_t(agent.crowdIndex_)] = nullptr;
    }
    agent.crowdIndex_ = -1;
    agent.attached_ = nullptr;
    agent.velocity_ = {};
    std::erase(agents_, &agent);
}

void PathGraph::Readd(NavAgentBase& agent) {
    if (!data_) return;
    if (agent.crowdIndex_ >= 0) {
        data_->crowd->removeAgent(agent.crowdIndex_);
        bySlot_[size_t(agent.crowdIndex_)] = nullptr;
    }
    agent.crowdIndex_ = -1;
    NavAgentBase::Settings s = agent.settings();
    Vec3 p = agent.transform().position();
    Vec3 onMesh;
    if (!ClosestPoint(p, onMesh, std::max(agentRadius * 4, 2.0f))) return;  // off the mesh: waits
    dtCrowdAgentParams ap{};
    ap.radius = s.radius > 0 ? s.radius : agentRadius;
    ap.height = agentHeight;
    ap.maxAcceleration = std::max(s.acceleration, 0.01f);
    ap.maxSpeed = std::max(s.speed, 0.0f);
    ap.collisionQueryRange = agentRadius * 12;
    ap.pathOptimizationRange = agentRadius * 30;
    ap.separationWeight = 2;
    ap.updateFlags = kFlags;
    ap.obstacleAvoidanceType = 0;
    const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    agent.crowdIndex_ = data_->crowd->addAgent(pos, &ap);
    if (agent.crowdIndex_ >= 0) bySlot_[size_t(agent.crowdIndex_)] = &agent;
    if (s.obstacle && agent.crowdIndex_ >= 0) {
        // Its agents see it go at the pace its object went since the last frame.
        dtCrowdAgent* ca = data_->crowd->getEditableAgent(agent.crowdIndex_);
        const Vec3 v = agent.velocity_;
        ca->vel[0] = v.x;
        ca->vel[2] = v.z;
    }
    agent.lastSpeed_ = ap.maxSpeed;
    agent.lastAcceleration_ = ap.maxAcceleration;
    agent.homing_ = false;
    agent.lastPosition_ = p;
    agent.stopped_ = false;
    agent.stillFor_ = 0;
    agent.blockedAt_ = -1;
    if (agent.hasDestination_) {
        agent.needsRequest_ = true;
        agent.arrived_ = false;
    }
}

void PathGraph::Update(float dt) {
    if (!data_ || dt <= 0) return;
    // The crowd integrates its agents' steering over dt: a long step (a fast time scale) runs
    // past corners and through neighbours, so it is taken in pieces no longer than kMaxStep.
    const int pieces = static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f));
    for (int i = 0; i < std::max(pieces, 1); ++i) Step(dt / static_cast<float>(std::max(pieces, 1)));
}

void PathGraph::Step(float dt) {
    dtCrowd& crowd = *data_->crowd;
    dtNavMeshQuery& q = *data_->query;
    const float farExt[3] = {1000, 1000, 1000};
    updateScratch_.assign(agents_.begin(), agents_.end());
    for (NavAgentBase* a : updateScratch_) {
        a->PreUpdate();
        if (a->attached_ != this) continue;
        NavAgentBase::Settings s = a->settings();
        Vec3 p = a->transform().position();
        if (s.obstacle) {
            // Where its object is now, whatever the crowd did with it last frame.
            a->velocity_ = a->crowdIndex_ >= 0 ? (p - a->lastPosition_) / dt : Vec3{};
            a->lastPosition_ = p;
            Readd(*a);
            if (a->crowdIndex_ >= 0) {
                const float zero[3] = {0, 0, 0};
                crowd.requestMoveVelocity(a->crowdIndex_, zero);
            }
            continue;
        }
        // Moved by someone else (a tween, a warp) or never placed: start again from there.
        if (a->crowdIndex_ < 0 || (p - a->lastPosition_).sqrMagnitude() > 1e-4f) Readd(*a);
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ca = crowd.getAgent(a->crowdIndex_);
        float speed = std::max(s.speed, 0.0f);
        // Braking: no faster than lets it stop at the end of the path.
        if (s.brake && a->hasDestination_ && !a->pathPending() && a->status_ != PathStatus::Invalid) {
            float left = std::max(a->remaining_ - s.stopDistance, 0.0f);
            speed = std::min(speed, std::sqrt(2 * std::max(s.acceleration, 0.01f) * left) + 0.05f);
        }
        // On the last metres of its way an agent homes in on the end without keeping its distance
        // from the others: separation pushes it away from every neighbour within its query range,
        // and beside standing agents (a queue) that push outweighs the braked pull towards the
        // end and holds it short for good. Collisions are still resolved and avoided.
        const bool homing = a->hasDestination_ && !a->pathPending() && a->remainingWhole_ &&
                            a->remaining_ <= std::max(agentRadius * 4, s.stopDistance + agentRadius * 2);
        if (speed != a->lastSpeed_ || s.acceleration != a->lastAcceleration_ || homing != a->homing_) {
            dtCrowdAgentParams ap = ca->params;
            ap.maxSpeed = speed;
            ap.maxAcceleration = std::max(s.acceleration, 0.01f);
            ap.updateFlags = homing ? static_cast<unsigned char>(kFlags & ~DT_CROWD_SEPARATION) : kFlags;
            crowd.updateAgentParameters(a->crowdIndex_, &ap);
            a->lastSpeed_ = speed;
            a->lastAcceleration_ = s.acceleration;
            a->homing_ = homing;
        }
        bool mayWalk = s.move && a->hasDestination_ && !a->arrived_;
        if (mayWalk && (a->needsRequest_ || a->stopped_)) {
            const float target[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
            dtPolyRef ref = 0;
            float nearest[3];
            q.findNearestPoly(target, farExt, &data_->filter, &ref, nearest);
            if (ref && crowd.requestMoveTarget(a->crowdIndex_, ref, nearest)) {
                a->requested_ = a->destination_;
                a->needsRequest_ = false;
                a->stopped_ = false;
                a->status_ = PathStatus::Complete;
                a->remaining_ = Distance(p, a->destination_);
                a->remainingWhole_ = true;
            } else {
                a->status_ = PathStatus::Invalid;
                a->needsRequest_ = false;
            }
        } else if (!mayWalk && !a->stopped_) {
            const float zero[3] = {0, 0, 0};
            crowd.requestMoveVelocity(a->crowdIndex_, zero);
            a->stopped_ = true;
        }
    }
    crowd.update(dt, nullptr);
    for (NavAgentBase* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        NavAgentBase::Settings s = a->settings();
        if (s.obstacle) continue;
        const dtCrowdAgent* ca = crowd.getAgent(a->crowdIndex_);
        a->pathPendingInCrowd_ = ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                                 ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                 ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        Transform& t = a->transform();
        Vec3 vel{ca->vel[0], ca->vel[1], ca->vel[2]};
        a->velocity_ = s.move ? vel : Vec3{};
        if (s.move) {
            t.SetPosition({ca->npos[0], ca->npos[1], ca->npos[2]});
            Vec3 flat{vel.x, 0, vel.z};
            if (s.rotate && flat.sqrMagnitude() > 0.01f) {
                Quat want = Quat::LookRotation(flat);
                t.SetRotation(Quat::RotateTowards(t.rotation(), want, std::max(s.angularSpeed, 0.0f) * dt));
            }
        }
        a->lastPosition_ = t.position();
        // What is left of the path, and whether the agent is done.
        if (!a->hasDestination_) {
            a->remaining_ = 0;
            a->remainingWhole_ = true;
            continue;
        }
        const float stopAt = std::max(s.stopDistance, 0.05f);
        const float tolerance = stopAt + NavAgentBase::kArrivalSlack;
        if (a->arrived_ && a->stopped_) {
            // Shoved off its place by others: walk back. One that neighbours held short counts
            // from where it stood then.
            const float* tp = ca->corridor.getTarget();
            Vec3 off = Vec3{tp[0], tp[1], tp[2]} - t.position();
            const float allowed = a->blockedAt_ >= 0
                                      ? std::max(tolerance, a->blockedAt_ + NavAgentBase::kArrivalSlack)
                                      : tolerance;
            if (Vec2{off.x, off.z}.magnitude() > allowed) {
                a->arrived_ = false;
                a->needsRequest_ = true;
                a->blockedAt_ = -1;
                a->stillFor_ = 0;
            }
            continue;
        }
        if (a->pathPending() || a->stopped_) continue;
        // What is left: along the corners the crowd found this frame. When its few corners do
        // not reach the end, the rest counts as straight (never more than the truth); where that
        // could stop, brake or settle the agent, the whole way is measured instead.
        bool whole = false;
        float left = CornerDistance(*ca, whole);
        if (!whole) {
            const float brakeDistance =
                s.stopDistance + Sq(std::max(s.speed - 0.05f, 0.0f)) / (2 * std::max(s.acceleration, 0.01f));
            if (left <= std::max({s.stopDistance, 0.05f, agentRadius * 2, brakeDistance})) {
                left = PathDistance(*ca);
                whole = true;
            }
        }
        a->remaining_ = left;
        a->remainingWhole_ = whole;
        const float* tp = ca->corridor.getTarget();
        Vec3 end{tp[0], tp[1], tp[2]};
        Vec3 off = end - a->destination_;
        bool reachable = Vec2{off.x, off.z}.magnitude() <= std::max(agentRadius * 0.5f, 0.1f) &&
                         std::fabs(off.y) <= agentHeight;
        a->status_ = reachable ? PathStatus::Complete : PathStatus::Partial;
        // Standing still: within a few centimetres of one place for a while (pressed against
        // others it can keep a velocity and jitter while collisions hold it where it is).
        const Vec3 drift = t.position() - a->stillAt_;
        if (Vec2{drift.x, drift.z}.magnitude() <= kStillRadius) {
            a->stillFor_ += dt;
        } else {
            a->stillAt_ = t.position();
            a->stillFor_ = 0;
        }
        const bool standing = a->stillFor_ >= kStillTime;
        // Standing still short of the end: close enough, or held there by neighbours that stand
        // on their own places (the next spots of a queue) and will not make way.
        const bool settled = standing && reachable && left <= tolerance;
        const bool blocked = standing && reachable && !settled &&
                             left <= std::max(tolerance, agentRadius * 2) && BlockedByStanding(*a, *ca);
        if (left <= stopAt || settled || blocked) {
            a->arrived_ = true;
            a->blockedAt_ = blocked ? left : -1;
            const float zero[3] = {0, 0, 0};
            crowd.requestMoveVelocity(a->crowdIndex_, zero);
            a->stopped_ = true;
        } else if (a->status_ == PathStatus::Partial && Vec2{ca->vel[0], ca->vel[2]}.magnitude() < 0.01f &&
                   left <= agentRadius * 2) {
            // Pressed against the end of what it can reach: it has arrived as near as it gets.
            a->arrived_ = true;
        }
    }
}

}  // namespace host
