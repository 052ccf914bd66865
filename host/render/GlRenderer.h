// Draws a world through a camera with OpenGL 3.3: every mesh renderer (instanced by mesh, near to
// far, skipping what lies outside the view; round primitives coarser when small, small spheres as
// camera-facing squares that shade the exact sphere; one directional light with a shadow map, a
// hemisphere ambient term, a rim light on silhouettes and fog), the sky (solid colour or gradient skybox,
// only where nothing opaque was drawn), particles as camera-facing sprites and world-space texts. Needs a
// current GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"

struct ImFont;

namespace host {

class World;
class Camera;
struct Mesh;

struct RenderStats {
    int drawCalls = 0;
    int objects = 0;  // mesh renderers drawn
    int culled = 0;   // mesh renderers outside the view
    int particles = 0;
    int texts = 0;
};

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false (with a logged error) when the context cannot run them.
    bool Init();
    // Texts are drawn with this font and its atlas texture (Dear ImGui's); none: no 3D text.
    void SetFont(ImFont* font, unsigned int atlasTexture) {
        font_ = font;
        fontTexture_ = atlasTexture;
    }
    // Draws the world into the current framebuffer of `width` x `height` pixels. Without a
    // camera only the clear happens (dark grey).
    void Render(World& world, Camera* camera, int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    // A mesh on the GPU, with its coarser versions (built-in round primitives only) and the
    // sphere around its vertices.
    struct MeshEntry {
        std::shared_ptr<const Mesh> source;  // held, so that no other mesh takes its address
        std::vector<GpuMesh> levels;         // finest first
        Vec3 center;
        float radius = 0;
        Vec3 halfSize;        // of its bounds
        bool sphere = false;  // the library's sphere: drawn as a shaded square when small
    };
    struct Instance {
        float rows[12];  // the first three rows of the world matrix
        float color[4];
        float emission[4];  // rgb, a = 1 when unlit
    };
    struct DrawItem {
        const GpuMesh* mesh;
        float depth;  // along the view direction
        uint32_t instance;
        bool caster = false;                  // drawn into the shadow map
        const GpuMesh* shadowMesh = nullptr;  // what the shadow map draws of it (may be coarser)
    };
    MeshEntry& Entry(const std::shared_ptr<const Mesh>& mesh);
    GpuMesh UploadMesh(const Mesh& mesh);
    void DeleteEntry(MeshEntry& entry);
    // Draws runs of consecutive items of the same mesh as one instanced call each; `first` is
    // the items' first instance in the instance buffer (they follow one another there).
    void DrawItems(const std::vector<DrawItem>& items, size_t first);
    void DrawSky(const Mat4& invViewProj, Vec3 camPos, Color top, Color horizon);
    void DrawParticles(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos);
    void DrawTexts(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos);

    // A program in one variant per fog mode, compiled when first used.
    struct FogPrograms {
        const char* what = "";
        std::string vs;
        std::vector<const char*> fsParts;  // after the version and fog mode lines
        unsigned byMode[4] = {};
        bool failed[4] = {};
    };
    unsigned Compile(const FogPrograms& set, int fogMode);
    // Makes the variant for `fogMode` current (the fog-free one if it does not compile).
    unsigned Use(FogPrograms& set, int fogMode);
    // Opaque small spheres, drawn as squares that shade the sphere they hold.
    void DrawSpheres(unsigned program, const Mat4& viewProj, Vec3 camUp, Vec3 camRight);

    // The sun's shadow map: fitted each frame to what the camera sees of the ground.
    // 512 texels: a soldier's shadow spans a few texels (the filtered taps soften it), and the
    // pass fills a quarter of the texels a 1024 map would on a software rasteriser.
    static constexpr int kShadowMapSize = 512;
    static constexpr float kShadowReach = 70;        // metres of ground along the view
    static constexpr float kShadowCasterHeight = 8;  // casters up to this high still cast in
    static constexpr float kShadowDepth = 80;        // half the depth range along the light
    static constexpr float kFlatHeight = 0.3f;       // things no higher cast no shadow
    void DrawShadowMap(const Mat4& invViewProj, Vec3 camPos, Vec3 lightDir, int width, int height);
    void SetShadow(unsigned program, bool on);
    unsigned shadowProgram_ = 0, shadowFbo_ = 0, shadowTexture_ = 0;
    Mat4 shadowMatrix_;
    // Metres a texel of the last map spans: round casters go into the map at the detail its
    // texels resolve (a soldier's head is a few texels there), not the picture's.
    float shadowTexel_ = 0;
    // The map a frame samples is drawn at the end of the frame before, after its picture: a
    // software rasteriser then renders it while the next frame is simulated instead of holding
    // the picture's draws until the map is done. Drawn up front again when there is none yet or
    // the view or the light moved more than a little since (the map is fitted to the view).
    // The casters lag by that one frame (at 60 frames a second, under a texel on the ground).
    bool shadowMapKept_ = false;
    Vec3 shadowCamPos_, shadowCamFwd_, shadowLightDir_;
    float shadowFov_ = 0, shadowAspect_ = 0;
    bool ShadowMapStillFits(Vec3 camPos, Vec3 camFwd, Vec3 lightDir, float fov, float aspect) const;

    bool ready_ = false;
    FogPrograms meshPrograms_, spherePrograms_, particlePrograms_, textPrograms_;
    unsigned skyProgram_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleQuadVbo_ = 0, particleInstanceVbo_ = 0;
    unsigned sphereVao_ = 0, sphereVbo_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    // Per frame, kept to reuse their memory:
    std::vector<Instance> instances_;  // as gathered
    std::vector<Instance> ordered_;    // as uploaded: opaque items in order, then transparent ones
    struct SphereInstance {
        float sphere[4];  // centre, radius
        float color[4];
        float emission[4];
    };
    std::vector<SphereInstance> spheres_;
    size_t sphereCapacity_ = 0;
    std::vector<DrawItem> opaque_, transparent_, sortedOpaque_, casters_;
    std::vector<std::pair<float, size_t>> groupOrder_;  // (nearest depth, first item) per mesh
    size_t instanceCapacity_ = 0;                       // of instanceVbo_, in instances
    std::vector<float> scratch_;
    ImFont* font_ = nullptr;
    unsigned fontTexture_ = 0;
    RenderStats stats_;
};

}  // namespace host
