/*
 * Builds the primitive shapes in code, parses OBJ text, and keeps the results in static caches.
 * Shapes go through Tri, which takes the winding from the vertex normals, so vertices are pushed
 * before their triangles; ParseObj corrects its winding by mirroring instead. Get looks in its
 * cache, then tries Build, then a file under AssetsDirectory, and stores the outcome even when it
 * is nullptr. GetCoarser has a cache of its own: it rebuilds a round shape with fewer rings and
 * segments, then passes it through Weld and Finish.
 */
#include "host/gfx/MeshLibrary.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/core/Log.h"
#include "host/core/TextFile.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace {

// Adds a triangle whose outward side follows `n`, flipping the winding when needed.
void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    // The summed vertex normals give the outward side. A negative dot product means the cross
    // product points inward, and swapping b and c turns it round.
    Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (Dot(Cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// u and v are half-extents, so the corners lie at center ± u ± v, in order around the edge. Each
// call adds four vertices of its own, which keeps the normals of neighbouring faces apart.
void Quad(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({center - u - v, n});
    m.vertices.push_back({center + u - v, n});
    m.vertices.push_back({center + u + v, n});
    m.vertices.push_back({center - u + v, n});
    Tri(m, base, base + 1, base + 2);
    Tri(m, base, base + 2, base + 3);
}

Mesh Box() {
    Mesh m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        // The other two axes follow cyclically: for a = 1 the normal is Y, u is Z and v is X. Six
        // faces give 24 vertices and 36 indices.
        Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        Quad(m, n * 0.5f, u * 0.5f, v * 0.5f, n);
        Quad(m, n * -0.5f, u * 0.5f, v * 0.5f, -n);
    }
    return m;
}

// A surface of revolution around Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward, up)
};
// Each ring has segments + 1 vertices, the last repeating the first at a full turn, and each pair
// of neighbouring profile points is joined by a band of quads. The profile may run up or down, as
// Tri settles the winding.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                  Vec3{p.normal.x * c, p.normal.y, p.normal.x * sn}.normalized()});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 are neighbours on ring r, i2 and i3 the ones beside them on ring r + 1.
            // With 20 segments a row is 21 vertices, so i2 = i0 + 21.
            uint32_t i0 = base + uint32_t(r) * row + uint32_t(s), i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            // At a pole one of the two has no area; leave it out.
            if (profile[r].radius > 1e-6f) Tri(m, i0, i1, i3);
            if (profile[r + 1].radius > 1e-6f) Tri(m, i0, i3, i2);
        }
    }
}

Mesh Sphere(float radius, int rings, int segments) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // phi runs from the south pole to the north pole. The cosine of a float half pi is not
        // exactly zero, which is why Lathe compares pole radii with 1e-6. Sphere(0.5f, 10, 20)
        // gives 231 vertices and 360 triangles.
        float phi = -kPi / 2 + kPi * float(r) / float(rings);
        profile.push_back({radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    Lathe(m, profile, segments);
    return m;
}

// A fan around a centre vertex, with the first rim point repeated at the end. The rim is not
// shared with a neighbouring lathe, so a cap stays flat shaded up to its edge.
void Disc(Mesh& m, float y, float radius, bool up, int segments) {
    auto center = static_cast<uint32_t>(m.vertices.size());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (int s = 0; s < segments; ++s) Tri(m, center, center + 1 + uint32_t(s), center + 2 + uint32_t(s));
}

Mesh Cylinder() {
    Mesh m;
    const int seg = 24;
    Lathe(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, seg);
    Disc(m, 1, 0.5f, true, seg);
    Disc(m, -1, 0.5f, false, seg);
    return m;
}

// Here rings counts one hemisphere. Both halves contribute a ring at phi = 0, at y = -0.5 and y =
// 0.5, and the band that Lathe puts between those two is the straight side.
Mesh Capsule(int rings, int seg) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere
        float phi = -kPi / 2 + (kPi / 2) * float(r) / float(rings);
        profile.push_back(
            {0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    for (int r = 0; r <= rings; ++r) {  // top hemisphere
        float phi = (kPi / 2) * float(r) / float(rings);
        profile.push_back(
            {0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    Lathe(m, profile, seg);
    return m;
}

Mesh Plane() {
    Mesh m;
    // 10 x 10 cells so that fog and lighting vary across it.
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m.vertices.push_back({{-5.0f + float(x), 0, -5.0f + float(z)}, {0, 1, 0}});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Vertices lie row by row, 11 to a row: the cell x = 2, z = 1 has i0 = 13, i1 = 14, i2
            // = 24 and i3 = 25.
            uint32_t i0 = uint32_t(z * (n + 1) + x), i1 = i0 + 1, i2 = i0 + uint32_t(n + 1), i3 = i2 + 1;
            Tri(m, i0, i1, i3);
            Tri(m, i0, i3, i2);
        }
    return m;
}

Mesh QuadMesh() {
    Mesh m;
    Quad(m, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

// Rings and segments of the round primitives, finest first.
constexpr int kSphereDetail[][2] = {{10, 20}, {6, 12}, {4, 8}};
// Both tables are indexed by level, so they need kCoarserLevels + 1 rows. The segment counts are
// multiples of four and the sphere's ring counts are even, so each level still touches the
// extremes on X and Z and keeps the same bounds.
constexpr int kCapsuleDetail[][2] = {{8, 24}, {4, 12}, {2, 8}};

// Merges vertices of equal position and normal (the seam and pole copies of a lathe), so that
// each is shaded once.
void Weld(Mesh& m) {
    std::map<std::array<float, 6>, uint32_t> seen;
    std::vector<MeshVertex> kept;
    std::vector<uint32_t> remap(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const MeshVertex& v = m.vertices[i];
        auto key = std::array<float, 6>{v.position.x, v.position.y, v.position.z,
                                        v.normal.x,   v.normal.y,   v.normal.z};
        // Rounding to five decimals lets copies match that differ only by float error, as the
        // seam's sine of a full turn does. The first copy is kept unrounded. A 6 x 12 sphere goes
        // from 91 vertices to 62.
        for (float& k : key) k = std::round(k * 1e5f) / 1e5f;
        auto [it, added] = seen.try_emplace(key, uint32_t(kept.size()));
        if (added) kept.push_back(v);
        remap[i] = it->second;
    }
    for (uint32_t& i : m.indices) i = remap[i];
    m.vertices = std::move(kept);
}

std::shared_ptr<const Mesh> Finish(Mesh m, std::string_view name) {
    m.name = std::string(name);
    m.RecalculateBounds();
    return std::make_shared<const Mesh>(std::move(m));
}

// Returns nullptr for a name that is no primitive, which sends Get on to the file. The names must
// match those in IsPrimitive.
std::shared_ptr<const Mesh> Build(std::string_view name) {
    Mesh m;
    if (name == "box")
        m = Box();
    else if (name == "sphere")
        m = Sphere(0.5f, kSphereDetail[0][0], kSphereDetail[0][1]);
    else if (name == "cylinder")
        m = Cylinder();
    else if (name == "capsule")
        m = Capsule(kCapsuleDetail[0][0], kCapsuleDetail[0][1]);
    else if (name == "plane")
        m = Plane();
    else if (name == "quad")
        m = QuadMesh();
    else
        return nullptr;
    return Finish(std::move(m), name);
}

// Turns a 1-based OBJ index into a 0-based one; a negative index counts back from the latest
// entry. With count 8, "1" gives 0, "-1" gives 7, and "0", "9" and "-9" throw. The count covers
// only what has been read so far, so a face cannot refer to a later line.
int ObjIndex(const std::string& tok, size_t count, int line) {
    int i = 0;
    try {
        i = std::stoi(tok);
    } catch (const std::exception&) {
        throw std::runtime_error("line " + std::to_string(line) + ": bad index \"" + tok + "\"");
    }
    int resolved = i < 0 ? int(count) + i : i - 1;
    if (i == 0 || resolved < 0 || resolved >= int(count))
        throw std::runtime_error("line " + std::to_string(line) + ": index " + tok + " out of range");
    return resolved;
}

}  // namespace

bool MeshLibrary::IsPrimitive(std::string_view name) {
    return name == "box" || name == "sphere" || name == "cylinder" || name == "capsule" || name == "plane" ||
           name == "quad";
}

std::filesystem::path MeshLibrary::AssetsDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MECHLINE_ASSETS"); env && *env) return env;
    return std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets";
}

Mesh MeshLibrary::ParseObj(std::string_view text, std::string name) {
    std::vector<Vec3> positions, normals;
    Mesh m;
    m.name = std::move(name);
    // One output vertex per pair of position and normal index. The texture index is not part of
    // the key, so corners that differ only in it share a vertex.
    std::map<std::pair<int, int>, uint32_t> seen;
    std::istringstream in{std::string(text)};
    std::string lineText;
    int line = 0;
    bool needNormals = false;
    while (std::getline(in, lineText)) {
        ++line;
        std::istringstream ls(lineText);
        std::string kind;
        ls >> kind;
        if (kind == "v" || kind == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z))
                throw std::runtime_error("line " + std::to_string(line) + ": expected three numbers");
            (kind == "v" ? positions : normals).push_back(p);
        } else if (kind == "f") {
            std::vector<uint32_t> poly;
            std::string tok;
            while (ls >> tok) {
                std::string vp = tok.substr(0, tok.find('/')), vn;
                size_t last = tok.rfind('/');
                // A normal needs two different slashes: "3/7/2" and "3//2" give normal 2, while
                // "3/7" and "3" give none.
                if (last != std::string::npos && tok.find('/') != last)
                    vn = tok.substr(last + 1);  // p/t/n or p//n
                int pi = ObjIndex(vp, positions.size(), line);
                int ni = vn.empty() ? -1 : ObjIndex(vn, normals.size(), line);
                auto key = std::make_pair(pi, ni);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    // One corner without a normal is enough to have the normals of the whole mesh
                    // recomputed below.
                    if (ni < 0) needNormals = true;
                    it = seen.emplace(key, uint32_t(m.vertices.size())).first;
                    m.vertices.push_back({positions[size_t(pi)], ni >= 0 ? normals[size_t(ni)] : Vec3{}});
                }
                poly.push_back(it->second);
            }
            if (poly.size() < 3)
                throw std::runtime_error("line " + std::to_string(line) + ": a face needs three corners");
            // Fans the polygon from its first corner: four corners give (0, 1, 2) and (0, 2, 3).
            for (size_t k = 1; k + 1 < poly.size(); ++k)
                m.indices.insert(m.indices.end(), {poly[0], poly[k], poly[k + 1]});
        }
        // o, g, s, usemtl, mtllib, vt and comments carry nothing we draw.
    }
    if (m.indices.empty()) throw std::runtime_error("no faces");
    // OBJ files are right-handed with counter-clockwise fronts: mirror Z into our space and
    // reverse the winding, so that Cross(b - a, c - a) still points outward.
    for (MeshVertex& v : m.vertices) {
        v.position.z = -v.position.z;
        v.normal.z = -v.normal.z;
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    if (needNormals) {
        for (MeshVertex& v : m.vertices) v.normal = {};
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &c = m.vertices[m.indices[i + 2]];
            // The cross product's length is twice the triangle's area, so larger triangles weigh
            // more in the average. This has to follow the mirroring and the swap above, or the
            // normals would point inward.
            Vec3 n = Cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        for (MeshVertex& v : m.vertices) v.normal = v.normal.normalized();
    }
    m.RecalculateBounds();
    return m;
}

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    // A stored nullptr is a hit too, so a name that failed is neither logged nor looked up again,
    // even if its file appears later.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh = Build(name);
    if (!mesh) {
        std::filesystem::path path = AssetsDirectory() / std::string(name);
        constexpr std::size_t kMaxBytes = 64u << 20;
        std::string text;
        std::error_code ec;
        // The order matters: existence first, through the overload that reports errors in ec
        // instead of throwing, then the folder check, and only then is the content read, up to 64
        // MiB.
        if (!std::filesystem::exists(path, ec)) {
            Log::Error("mesh \"" + std::string(name) + "\": not a primitive and no file " + path.string());
        } else if (!SafeFile::ResolvesInside(AssetsDirectory(), path)) {
            Log::Error("mesh " + path.string() + ": refused, it leads out of the assets folder " +
                       AssetsDirectory().string() + " through a symbolic link");
        } else if (TextFile::Status status = TextFile::Read(path, kMaxBytes, text);
                   status != TextFile::Status::Ok) {
            Log::Error("mesh " + path.string() + ": " + TextFile::Describe(status, kMaxBytes));
        } else {
            try {
                // Parse errors end here as a log line, and mesh stays nullptr for the caller.
                mesh = std::make_shared<const Mesh>(ParseObj(text, std::string(name)));
            } catch (const std::exception& e) {
                Log::Error("mesh " + path.string() + ": " + e.what());
            }
        }
    }
    cache.emplace(std::string(name), mesh);
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::GetCoarser(std::string_view name, int level) {
    // Level 0 is the full version that Get returns, so only 1 and 2 pass. The check also keeps the
    // table lookups below in range.
    if (level < 1 || level >= kCoarserLevels + 1) return nullptr;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>, std::less<>> cache;
    auto key = std::make_pair(std::string(name), level);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    Mesh m;
    if (name == "sphere")
        m = Sphere(0.5f, kSphereDetail[level][0], kSphereDetail[level][1]);
    else if (name == "capsule")
        m = Capsule(kCapsuleDetail[level][0], kCapsuleDetail[level][1]);
    // Any other name leaves m empty, and the nullptr is cached like a mesh.
    if (!m.indices.empty()) {
        Weld(m);
        mesh = Finish(std::move(m), name);
    }
    cache.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace host
