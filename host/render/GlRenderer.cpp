#include "host/render/GlRenderer.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <string>

#include "host/camera/Camera.h"
#include "host/camera/Skybox.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/Light.h"
#include "host/gfx/MaterialLook.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/RenderSettings.h"
#include "host/gfx/TextMesh3D.h"

namespace host {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * w;
}
)";

const char* kFogGlsl = R"(
uniform int uFogMode;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
uniform vec3 uCamPos;
vec3 ApplyFog(vec3 c, vec3 world) {
    if (uFogMode == 0) return c;
    float d = length(world - uCamPos);
    float f;
    if (uFogMode == 1) f = clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = 1.0 - exp(-uFogParams.x * d);
    else { float k = uFogParams.x * d; f = 1.0 - exp(-k * k); }
    return mix(c, uFogColor, clamp(f, 0.0, 1.0));
}
)";

const char* kMeshFsMain = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDir;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 c;
    if (vEmission.a > 0.5) {
        c = vColor.rgb;
    } else {
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        // A little light from the camera side keeps faces turned away from the sun readable.
        float rim = 0.12 * max(dot(n, normalize(uCamPos - vWorld)), 0.0);
        c = vColor.rgb * (ambient + uLightColor * diffuse + rim);
    }
    c += vEmission.rgb;
    fragColor = vec4(ApplyFog(c, vWorld), vColor.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : uHorizon * mix(1.0, 0.75, clamp(-t * 3.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 w = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    vCorner = aCorner;
    vColor = iColor;
    vWorld = w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kParticleFsMain = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorld), a);
}
)";

const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kTextFsMain = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    float a = t.a * vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(ApplyFog(vColor.rgb * t.rgb, vWorld), a);
}
)";

GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: ") + what + " shader: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Program(const std::string& vs, const std::string& fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: ") + what + " program: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

std::string WithFog(const char* main) {
    return std::string("#version 330 core\n") + kFogGlsl + main;
}

void SetFog(GLuint prog, const RenderSettings& rs, Vec3 camPos) {
    int mode = rs.fog ? static_cast<int>(rs.fogMode) : 0;
    glUniform1i(glGetUniformLocation(prog, "uFogMode"), mode);
    glUniform3f(glGetUniformLocation(prog, "uFogParams"), rs.fogDensity, rs.fogStartDistance,
                rs.fogEndDistance);
    glUniform3f(glGetUniformLocation(prog, "uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(glGetUniformLocation(prog, "uCamPos"), camPos.x, camPos.y, camPos.z);
}

void SetMat(GLuint prog, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, m.m);
}

}  // namespace

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    GLuint buffers[] = {instanceVbo_, particleQuadVbo_, particleInstanceVbo_, textVbo_};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {skyVao_, particleVao_, textVao_};
    glDeleteVertexArrays(3, vaos);
    for (GLuint p : {meshProgram_, skyProgram_, particleProgram_, textProgram_}) glDeleteProgram(p);
}

bool GlRenderer::Init() {
    meshProgram_ = Program(kMeshVs, WithFog(kMeshFsMain), "mesh");
    skyProgram_ = Program(kSkyVs, kSkyFs, "sky");
    particleProgram_ = Program(kParticleVs, WithFog(kParticleFsMain), "particle");
    textProgram_ = Program(kTextVs, WithFog(kTextFsMain), "text");
    if (!meshProgram_ || !skyProgram_ || !particleProgram_ || !textProgram_) return false;
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &particleQuadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleInstanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo_);
    for (int i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(GLuint(1 + i));
        glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(uintptr_t(i * 4 * sizeof(float))));
        glVertexAttribDivisor(GLuint(1 + i), 1);
    }

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const int sizes[] = {3, 2, 4};
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(GLuint(i));
        glVertexAttribPointer(GLuint(i), sizes[i], GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[i]);
    }
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 6; ++i) {
        GLuint loc = GLuint(2 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(uintptr_t(i * 4 * sizeof(float))));
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(&mesh, g).first->second;
}

void GlRenderer::DrawSky(const Mat4& invViewProj, Vec3 camPos, Color top, Color horizon) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    SetMat(skyProgram_, "uInvViewProj", invViewProj);
    glUniform3f(glGetUniformLocation(skyProgram_, "uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), top.r, top.g, top.b);
    glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), horizon.r, horizon.g, horizon.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Render(World& world, Camera* camera, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (!ready_ || !camera) {
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    RenderSettings& rs = RenderSettings::Of(world);
    Vec3 camPos = camera->transform().position();
    Quat camRot = camera->transform().rotation();
    float aspect = float(width) / float(std::max(height, 1));
    Mat4 proj = PerspectiveMatrix(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
    Mat4 viewProj = proj * ViewMatrix(camPos, camRot);

    // --- clear ---
    Color bg = camera->backgroundColor;
    switch (camera->clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            const Material* sky = nullptr;
            if (Skybox* s = camera->GetComponent<Skybox>(); s && s->enabled() && s->material)
                sky = s->material.get();
            if (!sky && rs.skybox) sky = rs.skybox.get();
            Color top{0.32f, 0.5f, 0.78f, 1}, horizon{0.75f, 0.82f, 0.9f, 1};
            if (sky) MaterialLook::SkyColors(*sky, top, horizon);
            DrawSky(viewProj.inverse(), camPos, top, horizon);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    auto P0 = std::chrono::steady_clock::now();
    // --- meshes, batched by mesh ---
    for (auto& [mesh, list] : batches_) list.clear();
    transparent_.clear();
    Vec3 camFwd = camRot * Vec3::forward();
    world.VisitObjects(false, [&](GameObject& o) {
        MeshRenderer* r = o.GetComponent<MeshRenderer>();
        if (!r || !r->enabled()) return true;
        MeshFilter* f = o.GetComponent<MeshFilter>();
        if (!f) return true;
        std::shared_ptr<const Mesh> mesh = f->sharedMesh();
        if (!mesh) return true;
        Instance inst;
        Mat4 m = o.transform().localToWorldMatrix();
        std::memcpy(inst.model, m.m, sizeof inst.model);
        static const Material kDefault;
        const Material& mat = r->drawnMaterial() ? *r->drawnMaterial() : kDefault;
        inst.color[0] = mat.color.r;
        inst.color[1] = mat.color.g;
        inst.color[2] = mat.color.b;
        inst.color[3] = mat.color.a;
        Color e = MaterialLook::Emission(mat);
        inst.emission[0] = e.r;
        inst.emission[1] = e.g;
        inst.emission[2] = e.b;
        inst.emission[3] = MaterialLook::IsUnlit(mat) ? 1.0f : 0.0f;
        Upload(*mesh);
        ++stats_.objects;
        if (MaterialLook::IsTransparent(mat)) {
            Vec3 p{m.m[12], m.m[13], m.m[14]};
            transparent_.push_back({Dot(p - camPos, camFwd), {mesh.get(), inst}});
        } else {
            batches_[mesh.get()].push_back(inst);
        }
        return true;
    });

    Vec3 lightDir{0.3f, -1, 0.4f};
    Color lightColor = Color::black();
    world.VisitObjects(false, [&](GameObject& o) {
        for (Light* l : o.GetComponents<Light>()) {
            if (!l->enabled() || l->type != LightType::Directional) continue;
            lightDir = o.transform().forward();
            lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            return false;
        }
        return true;
    });
    lightDir = lightDir.normalized();

    auto P1 = std::chrono::steady_clock::now();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // our triangles turn clockwise on the screen when seen from outside
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    SetMat(meshProgram_, "uViewProj", viewProj);
    SetFog(meshProgram_, rs, camPos);
    glUniform3f(glGetUniformLocation(meshProgram_, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(glGetUniformLocation(meshProgram_, "uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    float ai = rs.ambientIntensity;
    glUniform3f(glGetUniformLocation(meshProgram_, "uAmbSky"), rs.ambientSkyColor.r * ai,
                rs.ambientSkyColor.g * ai, rs.ambientSkyColor.b * ai);
    glUniform3f(glGetUniformLocation(meshProgram_, "uAmbGround"), rs.ambientGroundColor.r * ai,
                rs.ambientGroundColor.g * ai, rs.ambientGroundColor.b * ai);
    auto drawBatch = [&](const Mesh* mesh, const Instance* data, size_t count) {
        GpuMesh& g = meshes_.at(mesh);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), data, GL_STREAM_DRAW);
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        ++stats_.drawCalls;
    };
    static const char* skip = std::getenv("EXP_SKIP");
    for (auto& [mesh, list] : batches_)
        if (!list.empty() && !(skip && mesh->name == skip)) drawBatch(mesh, list.data(), list.size());
    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& t : transparent_) drawBatch(t.second.first, &t.second.second, 1);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    auto P2 = std::chrono::steady_clock::now();
    static double acc[3]; static int n;
    acc[0] += std::chrono::duration<double, std::milli>(P1 - P0).count();
    acc[1] += std::chrono::duration<double, std::milli>(P2 - P1).count();
    Vec3 right = camRot * Vec3::right(), up = camRot * Vec3::up();
    DrawParticles(world, viewProj, right, up, camPos);
    DrawTexts(world, viewProj, right, up, camPos);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    acc[2] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - P2).count();
    if (++n == 60) { std::fprintf(stderr, "  traverse %.2f meshes %.2f fx %.2f\n", acc[0]/60, acc[1]/60, acc[2]/60); acc[0]=acc[1]=acc[2]=0; n=0; }
}

void GlRenderer::DrawParticles(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos) {
    std::vector<ParticleSystem*> systems = world.FindObjectsOfType<ParticleSystem>();
    if (systems.empty()) return;
    glUseProgram(particleProgram_);
    SetMat(particleProgram_, "uViewProj", viewProj);
    SetFog(particleProgram_, RenderSettings::Of(world), camPos);
    glUniform3f(glGetUniformLocation(particleProgram_, "uRight"), right.x, right.y, right.z);
    glUniform3f(glGetUniformLocation(particleProgram_, "uUp"), up.x, up.y, up.z);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    for (int pass = 0; pass < 2; ++pass) {
        bool additive = pass == 1;
        scratch_.clear();
        for (ParticleSystem* ps : systems) {
            if (!ps->enabled() || ps->additive != additive) continue;
            Mat4 local = ps->transform().localToWorldMatrix();
            for (const Particle& p : ps->particles()) {
                Vec3 at = ps->simulateInWorldSpace ? p.position : local.MultiplyPoint(p.position);
                Color c = ps->ColorAt(p);
                scratch_.insert(scratch_.end(), {at.x, at.y, at.z, ps->SizeAt(p), c.r, c.g, c.b, c.a});
            }
        }
        if (scratch_.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        auto count = GLsizei(scratch_.size() / 8);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        stats_.particles += count;
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawTexts(World& world, const Mat4& viewProj, Vec3 camRight, Vec3 camUp, Vec3 camPos) {
    if (!font_ || !fontTexture_) return;
    scratch_.clear();
    const float line = font_->FontSize;
    world.VisitObjects(false, [&](GameObject& o) {
        for (TextMesh3D* t : o.GetComponents<TextMesh3D>()) {
            if (!t->enabled() || t->text.empty()) continue;
            const Transform& tr = o.transform();
            Vec3 scale = tr.lossyScale();
            Vec3 right = t->faceCamera ? camRight : tr.right();
            Vec3 up = t->faceCamera ? camUp : tr.up();
            float k = t->fontSize / line;  // metres per atlas pixel
            float kx = k * scale.x, ky = k * scale.y;
            float width = 0;
            for (const char* s = t->text.c_str(); *s;) {
                unsigned int c = 0;
                s += ImTextCharFromUtf8(&c, s, nullptr);
                if (c == 0) break;
                width += font_->GetCharAdvance(ImWchar(c));
            }
            float x = t->alignment == TextAlignment3D::Left    ? 0
                      : t->alignment == TextAlignment3D::Right ? -width
                                                               : -width / 2;
            Vec3 origin = tr.position();
            Color col = t->color;
            for (const char* s = t->text.c_str(); *s;) {
                unsigned int c = 0;
                s += ImTextCharFromUtf8(&c, s, nullptr);
                if (c == 0) break;
                const ImFontGlyph* g = font_->FindGlyph(ImWchar(c));
                if (!g) continue;
                if (g->Visible) {
                    auto at = [&](float px, float py) {
                        return origin + right * ((x + px) * kx) + up * ((line * 0.5f - py) * ky);
                    };
                    Vec3 p00 = at(g->X0, g->Y0), p10 = at(g->X1, g->Y0), p11 = at(g->X1, g->Y1),
                         p01 = at(g->X0, g->Y1);
                    auto v = [&](Vec3 p, float u, float w) {
                        scratch_.insert(scratch_.end(), {p.x, p.y, p.z, u, w, col.r, col.g, col.b, col.a});
                    };
                    v(p00, g->U0, g->V0);
                    v(p10, g->U1, g->V0);
                    v(p11, g->U1, g->V1);
                    v(p00, g->U0, g->V0);
                    v(p11, g->U1, g->V1);
                    v(p01, g->U0, g->V1);
                }
                x += g->AdvanceX;
            }
            ++stats_.texts;
        }
        return true;
    });
    if (scratch_.empty()) return;
    glUseProgram(textProgram_);
    SetMat(textProgram_, "uViewProj", viewProj);
    SetFog(textProgram_, RenderSettings::Of(world), camPos);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(glGetUniformLocation(textProgram_, "uAtlas"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(scratch_.size() / 9));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

}  // namespace host
