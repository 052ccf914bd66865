// Draws a world through a camera with OpenGL 3.3: the sky (solid colour or gradient skybox),
// every mesh renderer (instanced by mesh; one directional light, a hemisphere ambient term and
// fog), particles as camera-facing sprites and world-space texts. Needs a current GL context.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "host/core/Math.h"

struct ImFont;

namespace host {

class World;
class Camera;
struct Mesh;

struct RenderStats {
    int drawCalls = 0;
    int objects = 0;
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
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];  // rgb, a = 1 when unlit
    };
    GpuMesh& Upload(const Mesh& mesh);
    void DrawSky(const Mat4& invViewProj, Vec3 camPos, Color top, Color horizon);
    void DrawParticles(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos);
    void DrawTexts(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos);

    bool ready_ = false;
    unsigned meshProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0, textProgram_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleQuadVbo_ = 0, particleInstanceVbo_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Mesh*, std::vector<Instance>> batches_;
    std::vector<std::pair<float, std::pair<const Mesh*, Instance>>> transparent_;
    std::vector<float> scratch_;
    ImFont* font_ = nullptr;
    unsigned fontTexture_ = 0;
    RenderStats stats_;
};

}  // namespace host
