/*
 * Draws a world through one camera: instanced meshes, small spheres as shaded squares, a
 * directional light with a shadow map, sky, fog, particles and 3D text. Init builds the programs
 * and buffers; until it succeeds, Render only clears. Render gathers visible objects into lists,
 * sorts them, uploads their instances as one buffer and lets DrawItems address parts of it by
 * offset. Opaque things come first, then sky, transparent meshes, particles and text. The shadow
 * map is drawn at the end of a frame for the next one, so its matrix, texel size and camera pose
 * persist between frames.
 */
#include "host/render/GlRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/camera/Camera.h"
#include "host/camera/Skybox.h"
#include "host/camera/ViewFrustum.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/Light.h"
#include "host/gfx/MaterialLook.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshLibrary.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/RenderSettings.h"
#include "host/gfx/TextMesh3D.h"
#include "host/render/Gl.h"

namespace host {

namespace {

// Each attribute is four floats, at shader locations 2 to 6. UploadMesh enables them and DrawItems
// points them at the data, so Instance and the mesh shaders' inputs must change together with this
// number.
constexpr GLuint kInstanceAttributes = 5;  // three matrix rows, colour, emission

// One directional light, a hemisphere ambient term and a rim of light along the silhouettes
// (the edges turned away from the camera), which sets units apart from the floor they stand on.
const char* kLightingGlsl = R"(
uniform vec3 uLightDir;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
// emission: rgb added, a = 1 when unlit. Gives the light that the sun's shadow leaves (rgb of
// `unshadowed`) and the sun's own share (the result), so that a pixel can scale the latter.
vec3 LitParts(vec3 color, vec4 emission, vec3 n, vec3 world, out vec3 unshadowed) {
    if (emission.a > 0.5) {
        unshadowed = color + emission.rgb;
        return vec3(0.0);
    }
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    float facing = max(dot(n, normalize(uEye - world)), 0.0);
    // Faces seen edge-on catch the rim; upward faces (floors) hardly any.
    float rim = 0.45 * pow(1.0 - facing, 3.0) * (1.0 - max(n.y, 0.0)) + 0.08 * facing;
    unshadowed = color * (ambient + rim) + emission.rgb;
    return color * uLightColor * diffuse;
}
vec3 Lit(vec3 color, vec4 emission, vec3 n, vec3 world) {
    vec3 unshadowed;
    vec3 sun = LitParts(color, emission, n, world, unshadowed);
    return unshadowed + sun;
}
)";

// The sun's shadow: a depth map seen from the light (uShadowOn 0: none). `c` is the point in the
// map's [0, 1] cube (uShadowMatrix times the world point).
const char* kShadowGlsl = R"(
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOn;
float Shadow(vec3 c) {
    if (uShadowOn < 0.5 || any(greaterThan(abs(c.xy - 0.5), vec2(0.5))) || c.z >= 1.0) return 1.0;
    // One tap: the map's linear filter compares the four nearest texels and blends them.
    return texture(uShadowMap, vec3(c.xy, c.z - 0.0006));
}
float ShadowAt(vec3 world) {
    return Shadow((uShadowMatrix * vec4(world, 1.0)).xyz);
}
)";

// Depth from the light: the instances' positions only (the renderers that cast shadows, lit).
const char* kShadowVsMain = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Only depth is written, so there is nothing to compute; OpenGL ES still needs a fragment shader
// in the program.
const char* kShadowFsMain = R"(
void main() {
}
)";

// Lighting per vertex: on our meshes it looks the same as per pixel (smooth diffuse and ambient
// terms, no highlights) and leaves the rasterizer less to interpolate. Fog stays per pixel.
const char* kMeshVsMain = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;  // the light the shadow leaves, and the alpha
out vec3 vSun;    // the sun's share
out vec3 vShadow;  // the point in the shadow map (an affine map: exact when interpolated)
uniform mat4 uShadowMatrix;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal)));
    vec3 unshadowed;
    vSun = LitParts(iColor.rgb, iEmission, n, vWorld, unshadowed);
    vColor = vec4(unshadowed, iColor.a);
    vShadow = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Small spheres as one camera-facing square each: the pixel shader finds the sphere along its
// ray and shades and places (depth) that point. Exact silhouettes for two triangles instead of
// dozens of tiny ones.
const char* kSphereVsMain = R"(
layout(location = 0) in vec2 aCorner;  // -0.5 .. 0.5
layout(location = 1) in vec4 iSphere;  // centre, radius
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCamUp;
uniform vec3 uCamRight;
out vec3 vWorld;
flat out vec4 vSphere;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec3 toCentre = iSphere.xyz - uEye;
    float d = length(toCentre);
    vec3 f = toCentre / d;
    vec3 ref = abs(dot(f, uCamUp)) < 0.99 ? uCamUp : uCamRight;
    vec3 right = normalize(cross(ref, f));
    vec3 up = cross(f, right);
    // Across the centre, facing the camera, the square holds the cone the sphere fills.
    float r = iSphere.w;
    float extent = r * d / sqrt(max(d * d - r * r, 1e-8));
    vWorld = iSphere.xyz + (right * aCorner.x + up * aCorner.y) * (2.0 * extent);
    vSphere = iSphere;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// With a unit ray direction, b is the signed distance along the ray and h the squared half length
// of the chord through the sphere. For a sphere of radius 1 straight ahead at distance 10, b =
// -10, q = 0 and h = 1, so the hit lies at 10 - 1 = 9. The depth is computed from that hit, as the
// rasterizer would for a mesh, so that spheres and meshes cut each other correctly instead of at
// the flat square.
const char* kSphereFsMain = R"(
in vec3 vWorld;
flat in vec4 vSphere;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform mat4 uViewProj;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vWorld - uEye);
    vec3 oc = uEye - vSphere.xyz;
    float b = dot(oc, dir);
    vec3 q = oc - b * dir;  // the ray's nearest point to the centre
    float h = vSphere.w * vSphere.w - dot(q, q);
    if (h < 0.0) discard;
    vec3 hit = uEye + dir * (-b - sqrt(h));
    vec3 n = (hit - vSphere.xyz) / vSphere.w;
    vec4 clip = uViewProj * vec4(hit, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    vec3 unshadowed;
    vec3 sun = LitParts(vColor.rgb, vEmission, n, hit, unshadowed);
    fragColor = vec4(ApplyFog(unshadowed + sun * ShadowAt(hit), hit), vColor.a);
}
)";

// Fog, compiled once per mode (FOG_MODE 0: none, 1: linear, 2: exponential, 3: exponential
// squared) so that a pixel pays only for its own.
const char* kFogGlsl = R"(
#if FOG_MODE == 0
vec3 ApplyFog(vec3 c, vec3 world) { return c; }
#else
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
vec3 ApplyFog(vec3 c, vec3 world) {
    float d = length(world - uEye);
#if FOG_MODE == 1
    float f = (d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4);
#elif FOG_MODE == 2
    float f = 1.0 - exp(-uFogParams.x * d);
#else
    float k = uFogParams.x * d;
    float f = 1.0 - exp(-k * k);
#endif
    return mix(c, uFogColor, clamp(f, 0.0, 1.0));
}
#endif
)";

// vSun is zero for unlit meshes and for faces turned from the sun, so those pixels skip the shadow
// lookup. The shadow scales only the sun's share; ambient light, rim and emission in vColor stay
// as they are.
const char* kMeshFsMain = R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vSun;
in vec3 vShadow;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (dot(vSun, vSun) > 0.0) c += vSun * Shadow(vShadow);
    fragColor = vec4(ApplyFog(c, vWorld), vColor.a);
}
)";

// One triangle over the screen at the far plane (depth 1): drawn after the opaque meshes with the
// depth test, it only shades the pixels they left empty.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    // A far-plane point minus the camera is affine in the screen position, so the corners'
    // rays interpolate exactly.
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = w.xyz / w.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon the power of 0.6 makes the blend rise quickly: at t = 0.5 the colour is
// already about 66% of the way to uTop. Below it the horizon colour darkens to 75%, which it
// reaches at t = -1/3.
const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = normalize(vRay).y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : uHorizon * mix(1.0, 0.75, clamp(-t * 3.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// The corners run from -0.5 to 0.5, so iPosSize.w is the full side of the square and not a radius.
// The squares all share the camera's right and up axes and so lie parallel to the screen.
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

// Turns the square into a soft disc. r is 0 in the centre and 1 at the middle of an edge; alpha is
// full up to 0.55, half at 0.775 and zero from 1 on, so the corners, where r reaches 1.41, are
// discarded.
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

// DrawTexts has already placed the corners in the world, so there is no model matrix here.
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

// The atlas gives coverage in its alpha and its colour multiplies the text's. Nearly clear pixels
// are dropped before the fog is worked out.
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

// Returns 0 after logging the compiler's message. OpenGL never uses 0 as a shader's name, so
// callers can test the result directly.
GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const std::string full = GlslSource(src);  // the platform's GLSL version
    const char* p = full.c_str();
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

// Returns 0 when either stage or the link fails; the reason has been logged by then, with `what`
// naming the program.
GLuint Program(const std::string& vs, const std::string& fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The shaders are still attached, so deleting them here only marks them; they are freed
    // together with the program.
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

// Shader source: the version, the fog mode, the camera position (uEye) and `parts` in order.
std::string Source(int fogMode, std::initializer_list<const char*> parts) {
    // The #version line must come first in GLSL, and the define must precede kFogGlsl, which tests
    // it. GlslSource later swaps the version line for the platform's own and leaves the rest. uEye
    // is declared here once because lighting, fog and the sphere shaders all use it.
    std::string s =
        "#version 330 core\n#define FOG_MODE " + std::to_string(fogMode) + "\nuniform vec3 uEye;\n";
    for (const char* p : parts) s += p;
    return s;
}

// The shader variant for the scene's fog: 0 none, 1 linear, 2 exponential, 3 squared (as the
// settings' modes; anything else there reads as squared).
int FogVariant(const RenderSettings& rs) {
    if (!rs.fog) return 0;
    int mode = static_cast<int>(rs.fogMode);
    return mode == 1 || mode == 2 ? mode : 3;
}

// Acts on the program in use, so it must follow Use. A variant that lacks a uniform gives location
// -1, which glUniform ignores, so the fog-free variant needs no special case. It also sets uEye,
// which the rim light and the spheres' rays need even without fog.
void SetFog(GLuint prog, const RenderSettings& rs, Vec3 camPos) {
    glUniform3f(glGetUniformLocation(prog, "uFogParams"), rs.fogDensity, rs.fogStartDistance,
                rs.fogEndDistance);
    glUniform3f(glGetUniformLocation(prog, "uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(glGetUniformLocation(prog, "uEye"), camPos.x, camPos.y, camPos.z);
}

// Expects the program in use, lightDir of unit length and lightColor already multiplied by the
// light's intensity. The ambient colours get their intensity here.
void SetLighting(GLuint prog, const RenderSettings& rs, Vec3 lightDir, Color lightColor) {
    glUniform3f(glGetUniformLocation(prog, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(glGetUniformLocation(prog, "uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    float ai = rs.ambientIntensity;
    glUniform3f(glGetUniformLocation(prog, "uAmbSky"), rs.ambientSkyColor.r * ai, rs.ambientSkyColor.g * ai,
                rs.ambientSkyColor.b * ai);
    glUniform3f(glGetUniformLocation(prog, "uAmbGround"), rs.ambientGroundColor.r * ai,
                rs.ambientGroundColor.g * ai, rs.ambientGroundColor.b * ai);
}

// Equal lengths and right angles: the matrix maps spheres to spheres.
bool IsUniformScale(const Vec3 (&axes)[3]) {
    float l0 = axes[0].sqrMagnitude(), l1 = axes[1].sqrMagnitude(), l2 = axes[2].sqrMagnitude();
    float lo = std::min({l0, l1, l2}), hi = std::max({l0, l1, l2});
    // A collapsed axis is refused first. The lengths are compared squared, so a ratio of 1.002
    // allows about 0.1% in length: axes of 1, 1 and 1.01 give squares of 1 and 1.0201 and fail.
    if (lo <= 0 || hi > lo * 1.002f) return false;
    const float tolerance = 1e-3f * hi;
    // Measured against the squared length, the dot product is the cosine of the angle, so the axes
    // may be off a right angle by about 0.06 degrees.
    return std::fabs(Dot(axes[0], axes[1])) <= tolerance && std::fabs(Dot(axes[1], axes[2])) <= tolerance &&
           std::fabs(Dot(axes[0], axes[2])) <= tolerance;
}

// A point of clip space back in the world (with the perspective divide).
Vec3 Unproject(const Mat4& inv, Vec3 ndc) {
    const float* m = inv.m;
    // The matrix is stored by columns, so elements 3, 7, 11 and 15 are its bottom row, which gives
    // the w to divide by.
    const float w = m[3] * ndc.x + m[7] * ndc.y + m[11] * ndc.z + m[15];
    return inv.MultiplyPoint(ndc) * (1.0f / w);
}

void SetMat(GLuint prog, const char* name, const Mat4& m) {
    // GL_FALSE means no transposing: Mat4 already has the column order that OpenGL expects.
    glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, m.m);
}

}  // namespace

// Needs the OpenGL context to be current still. Fog variants that were never built hold 0, which
// glDeleteProgram ignores. The counts passed for the two arrays must follow their lengths.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, entry] : meshes_) DeleteEntry(entry);
    GLuint buffers[] = {instanceVbo_, particleQuadVbo_, particleInstanceVbo_, sphereVbo_, textVbo_};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {skyVao_, particleVao_, sphereVao_, textVao_};
    glDeleteVertexArrays(4, vaos);
    glDeleteProgram(skyProgram_);
    if (shadowProgram_) glDeleteProgram(shadowProgram_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    for (FogPrograms* set : {&meshPrograms_, &spherePrograms_, &particlePrograms_, &textPrograms_})
        for (GLuint p : set->byMode) glDeleteProgram(p);
}

// The parts are joined in the order given, and GLSL wants a function declared before its use, so
// fog, lighting and shadow must stand before the part with main.
unsigned GlRenderer::Compile(const FogPrograms& set, int fogMode) {
    std::string fs = Source(fogMode, {});
    for (const char* part : set.fsParts) fs += part;
    return Program(set.vs, fs, set.what);
}

// Makes the variant current and returns it, building it on first use. If that fails, the failure
// is remembered so that the compile is not repeated each frame, and mode 0, which Init guarantees,
// stands in. The caller must set uniforms on the returned program, since it may not be the one of
// the asked mode.
unsigned GlRenderer::Use(FogPrograms& set, int fogMode) {
    GLuint& p = set.byMode[fogMode];
    if (!p && !set.failed[fogMode]) {
        p = Compile(set, fogMode);
        set.failed[fogMode] = !p;  // logged once; drawn without fog from then on
    }
    GLuint use = p ? p : set.byMode[0];
    glUseProgram(use);
    return use;
}

// Needs a current OpenGL context. The mesh, sphere, particle, text and sky programs are required,
// and a failure in one returns false with ready_ unset. Shadows are optional: without their
// program or framebuffer, shadowFbo_ stays 0 and Render never turns them on.
bool GlRenderer::Init() {
    meshPrograms_ = {"mesh", Source(0, {kLightingGlsl, kMeshVsMain}), {kFogGlsl, kShadowGlsl, kMeshFsMain}};
    spherePrograms_ = {
        "sphere", Source(0, {kSphereVsMain}), {kFogGlsl, kLightingGlsl, kShadowGlsl, kSphereFsMain}};
    particlePrograms_ = {"particle", kParticleVs, {kFogGlsl, kParticleFsMain}};
    textPrograms_ = {"text", kTextVs, {kFogGlsl, kTextFsMain}};
    // The fog-free variants now; the others when a scene first asks for them.
    for (FogPrograms* set : {&meshPrograms_, &spherePrograms_, &particlePrograms_, &textPrograms_}) {
        set->byMode[0] = Compile(*set, 0);
        if (!set->byMode[0]) return false;
    }
    skyProgram_ = Program(kSkyVs, kSkyFs, "sky");
    if (!skyProgram_) return false;
    shadowProgram_ = Program(Source(0, {kShadowVsMain}), Source(0, {kShadowFsMain}), "shadow");
    if (shadowProgram_) {
        // A depth texture the light renders into; compared in the shaders (filtered taps).
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shaders read this texture through sampler2DShadow, whose results are undefined
        // without a compare mode. With GL_LEQUAL a lookup gives 1, meaning lit, when the point is
        // no farther from the light than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so drawing and reading colour are switched off
        // for it. OpenGL ES has glDrawBuffers but not glDrawBuffer, hence the array form.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: no shadow map on this context; drawing without shadows");
            glDeleteFramebuffers(1, &shadowFbo_);
            glDeleteTextures(1, &shadowTexture_);
            // Zero is what Render, SetShadow and the destructor take to mean that there is no map.
            shadowFbo_ = shadowTexture_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    // Two triangles forming a unit square around the origin. The particles and the spheres share
    // this buffer, and both are drawn with culling off, so the winding does not matter.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &particleQuadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleInstanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo_);
    for (int i = 0; i < 2; ++i) {
        // Eight floats per particle: position and size at byte 0, colour at byte 16, in the order
        // in which DrawParticles fills scratch_. A divisor of 1 advances them once per square
        // instead of once per corner.
        glEnableVertexAttribArray(GLuint(1 + i));
        glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(uintptr_t(i * 4 * sizeof(float))));
        glVertexAttribDivisor(GLuint(1 + i), 1);
    }

    glGenVertexArrays(1, &sphereVao_);
    glBindVertexArray(sphereVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so the corner buffer must be
    // bound for attribute 0 and the sphere buffer for the attributes after it.
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &sphereVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereVbo_);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        // SphereInstance is read as three groups of four floats, at bytes 0, 16 and 32: centre
        // with radius, colour and emission. Its fields must keep that order.
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                              reinterpret_cast<void*>(uintptr_t(i * 4 * sizeof(float))));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const int sizes[] = {3, 2, 4};
    size_t offset = 0;
    // Position, texture coordinates and colour make nine floats per vertex, at float offsets 0, 3
    // and 5. DrawTexts writes them in this order and divides by 9 to count vertices.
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

GlRenderer::GpuMesh GlRenderer::UploadMesh(const Mesh& mesh) {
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
    // The index buffer's binding is part of the vertex array, so it must be bound while g.vao is,
    // and DrawItems then only has to bind the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(mesh.indices.size());
    // The instance attributes are enabled here without a pointer; DrawItems sets that before each
    // draw, since it depends on where the run starts in the shared instance buffer.
    for (GLuint loc = 2; loc < 2 + kInstanceAttributes; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return g;
}

void GlRenderer::DeleteEntry(MeshEntry& entry) {
    for (GpuMesh& g : entry.levels) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    // Clearing the list makes a second call harmless: the names deleted above cannot be deleted
    // again.
    entry.levels.clear();
}

// Uploads a mesh the first time its address is seen and finds it again afterwards; later changes
// to the same mesh object would not reach the GPU. Draw items keep pointers into entry.levels for
// the frame, so that list must not change once it is filled here.
GlRenderer::MeshEntry& GlRenderer::Entry(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& e = it->second;
    if (!added) return e;
    e.source = mesh;
    e.levels.push_back(UploadMesh(*mesh));
    // Coarser versions exist for the library's own round primitives only, not for a mesh of
    // the same name from elsewhere.
    if (MeshLibrary::IsPrimitive(mesh->name) && MeshLibrary::Get(mesh->name) == mesh) {
        for (int level = 1; level <= MeshLibrary::kCoarserLevels; ++level) {
            std::shared_ptr<const Mesh> coarse = MeshLibrary::GetCoarser(mesh->name, level);
            // The levels run from fine to coarse without gaps, so the first missing one ends the
            // list.
            if (!coarse) break;
            e.levels.push_back(UploadMesh(*coarse));
        }
    }
    // More than one level proves that this is the library's own sphere, because the block above
    // adds levels to no other mesh. Only such an entry may be replaced by a ray-traced square.
    e.sphere = mesh->name == "sphere" && e.levels.size() > 1;
    e.center = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    e.halfSize = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
    float r2 = 0;
    // The farthest vertex gives a tighter radius than the box's half diagonal: for a sphere of
    // diameter 1 it is 0.5 instead of 0.87. The sphere squares use it as the true radius, so the
    // box diagonal would draw them too large.
    for (const MeshVertex& v : mesh->vertices) r2 = std::max(r2, (v.position - e.center).sqrMagnitude());
    e.radius = std::sqrt(r2);
    return e;
}

// Draws neighbours with the same mesh in one call, so the caller decides by its sorting how many
// calls result. `first` is where this list starts in the uploaded instances, and items must stand
// there in the same order: with first = 10, a run starting at item 3 reads from instance 13.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items, size_t first) {
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
        const GpuMesh& g = *items[i].mesh;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // OpenGL 3.3 has no base instance: point the instance attributes at the run instead.
        size_t base = (first + i) * sizeof(Instance);
        for (GLuint a = 0; a < kInstanceAttributes; ++a)
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
        ++stats_.drawCalls;
        i = j;
    }
}

// Needs the sphere program in use, with its fog, lighting and shadow uniforms set by the caller.
void GlRenderer::DrawSpheres(unsigned program, const Mat4& viewProj, Vec3 camUp, Vec3 camRight) {
    SetMat(program, "uViewProj", viewProj);
    glUniform3f(glGetUniformLocation(program, "uCamUp"), camUp.x, camUp.y, camUp.z);
    glUniform3f(glGetUniformLocation(program, "uCamRight"), camRight.x, camRight.y, camRight.z);
    glBindVertexArray(sphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereVbo_);
    if (spheres_.size() > sphereCapacity_)
        sphereCapacity_ = std::max(spheres_.size(), sphereCapacity_ * 3 / 2);
    // The buffer is given new storage without data and filled afterwards, so the driver need not
    // wait for an earlier frame that still reads it. Its capacity never shrinks: from 100, a need
    // for 110 raises it to 150.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sphereCapacity_ * sizeof(SphereInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(spheres_.size() * sizeof(SphereInstance)),
                    spheres_.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(spheres_.size()));
    ++stats_.drawCalls;
}

// The shadow map lives on texture unit 1, apart from the text atlas on unit 0. Unit 0 is made
// active again so that later binds do not replace the map. With `on` false the shader returns full
// light before it looks at the map.
void GlRenderer::SetShadow(unsigned program, bool on) {
    glUniform1f(glGetUniformLocation(program, "uShadowOn"), on ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, on ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
    glUniformMatrix4fv(glGetUniformLocation(program, "uShadowMatrix"), 1, GL_FALSE, shadowMatrix_.m);
}

// Fits an orthographic view along the light around the ground the camera sees, then draws casters_
// into it. It needs lightDir of unit length and this frame's instances already uploaded. It sets
// shadowMatrix_ and shadowTexel_ and changes the program and several depth, cull and blend states.
void GlRenderer::DrawShadowMap(const Mat4& invViewProj, Vec3 camPos, Vec3 lightDir, int width, int height) {
    // What the camera sees of the ground (y = 0), out to kShadowReach: the far corners' rays,
    // cut where they meet the ground, and the points under the near corners.
    Vec3 points[8];
    int n = 0;
    for (float y : {-1.0f, 1.0f})
        for (float x : {-1.0f, 1.0f}) {
            const Vec3 nearP = Unproject(invViewProj, {x, y, -1});
            const Vec3 farP = Unproject(invViewProj, {x, y, 1});
            // The four screen corners give two points each, which fills the eight slots.
            Vec3 dir = (farP - camPos).normalized();
            float t = kShadowReach;
            // A ray going down stops at the ground: from a height of 10 with dir.y = -0.5, that is
            // after 20 units, if the reach allows it. A level or rising ray keeps the full reach,
            // as dividing by its dir.y would give a huge or negative distance.
            if (dir.y < -1e-4f) t = std::min(t, -camPos.y / dir.y);
            Vec3 hit = camPos + dir * t;
            hit.y = std::max(hit.y, 0.0f);
            points[n++] = hit;
            points[n++] = {nearP.x, 0, nearP.z};
        }
    const Vec3 f = lightDir;
    // Under a nearly vertical light the world's up is almost parallel to f, and their cross
    // product would shrink towards zero; the z axis takes its place.
    const Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up();
    const Vec3 r = Cross(up, f).normalized();
    const Vec3 u = Cross(f, r);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < n; ++i)
        for (float h : {0.0f, kShadowCasterHeight}) {
            // Each point counts at ground level and at the casters' height, so that things
            // standing on the visible ground also fit into the map.
            const Vec3 p = points[i] + Vec3{0, h, 0};
            minX = std::min(minX, Dot(p, r));
            maxX = std::max(maxX, Dot(p, r));
            minY = std::min(minY, Dot(p, u));
            maxY = std::max(maxY, Dot(p, u));
        }
    // A square, in whole texels, so that the map's texels stay put on the ground while the
    // camera moves (no crawling edges).
    const float half = std::max(maxX - minX, maxY - minY) * 0.5f + 1.0f;
    const float texel = 2 * half / float(kShadowMapSize);
    // Kept for the next frame, where Render divides a caster's radius by it to choose a detail
    // level for the shadow.
    shadowTexel_ = texel;
    // The centre moves in whole texels: with a texel of 0.05, a middle of 3.27 becomes 3.25. The
    // extra unit added to `half` leaves room for this shift.
    const float cx = std::round((minX + maxX) * 0.5f / texel) * texel;
    const float cy = std::round((minY + maxY) * 0.5f / texel) * texel;
    Vec3 centre{};
    for (int i = 0; i < n; ++i) centre = centre + points[i];
    // The depth range is centred on the mean of the ground points, measured along the light.
    const float cz = Dot(centre * (1.0f / float(n)), f);
    // Light space to the map's clip cube: rows r/half, u/half, f/depth around the centre.
    Mat4 lightViewProj;
    // Writes one row of a matrix stored by columns, so that a point p gives (Dot(p, axis) -
    // offset) * scale. With a scale of 1/50 and an offset of 10, a point at 60 lands on 1, the
    // edge of the map.
    auto row = [&](int i, Vec3 axis, float scale, float offset) {
        lightViewProj.m[0 * 4 + i] = axis.x * scale;
        lightViewProj.m[1 * 4 + i] = axis.y * scale;
        lightViewProj.m[2 * 4 + i] = axis.z * scale;
        lightViewProj.m[3 * 4 + i] = -offset * scale;
    };
    row(0, r, 1 / half, cx);
    row(1, u, 1 / half, cy);
    row(2, f, 1 / kShadowDepth, cz);
    // The view is orthographic: a bottom row of 0, 0, 0, 1 keeps w at 1, so the shaders can use
    // the result without dividing.
    lightViewProj.m[3] = lightViewProj.m[7] = lightViewProj.m[11] = 0;
    lightViewProj.m[15] = 1;
    // The shaders look up [0, 1]: half of clip plus a half.
    shadowMatrix_ = lightViewProj;
    // Adding half the bottom row changes only the translation column, since the row's other
    // entries are 0. Clip values -1, 0 and 1 become 0, 0.5 and 1.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 3; ++i)
            shadowMatrix_.m[c * 4 + i] =
                0.5f * lightViewProj.m[c * 4 + i] + 0.5f * lightViewProj.m[c * 4 + 3];

    GLint previous = 0;
    // The caller may be drawing into a framebuffer other than 0, so the bound one is remembered
    // and restored.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, so that a lit surface does not fall
    // behind its own rounded depth and shade itself in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    SetMat(shadowProgram_, "uLightViewProj", lightViewProj);
    // The casters' instances lie behind the opaque and transparent ones in the buffer.
    DrawItems(casters_, sortedOpaque_.size() + transparent_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // The viewport is not part of the framebuffer and has to be set back separately.
    glViewport(0, 0, width, height);
}

void GlRenderer::DrawSky(const Mat4& invViewProj, Vec3 camPos, Color top, Color horizon) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly at depth 1, the value of a cleared buffer, so the test must let equal
    // depths pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    SetMat(skyProgram_, "uInvViewProj", invViewProj);
    glUniform3f(glGetUniformLocation(skyProgram_, "uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), top.r, top.g, top.b);
    glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), horizon.r, horizon.g, horizon.b);
    // The shader makes its three corners from gl_VertexID and reads no attributes, but a core
    // profile still refuses to draw without a bound vertex array, hence this empty one.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Draws one frame into the bound framebuffer. Without a camera, or before Init has succeeded, it
// only clears to dark grey and forgets the shadow map, so the next real frame draws a new one. The
// height is held to at least 1 for the aspect, so a minimized window does not divide by zero.
void GlRenderer::Render(World& world, Camera* camera, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (!ready_ || !camera) {
        shadowMapKept_ = false;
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

    // --- clear (the skybox is drawn after the opaque meshes) ---
    Color bg = camera->backgroundColor;
    bool drawSky = false;
    Color skyTop{0.32f, 0.5f, 0.78f, 1}, skyHorizon{0.75f, 0.82f, 0.9f, 1};
    // The skybox case clears no colour because DrawSky fills the pixels that the opaque meshes
    // leave. Depth keeps the colours already there, and Nothing keeps the depth as well.
    switch (camera->clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            const Material* sky = nullptr;
            // An enabled Skybox on the camera's object goes before the scene's own skybox; with
            // neither, the two default colours above remain.
            if (Skybox* s = camera->GetComponent<Skybox>(); s && s->enabled() && s->material)
                sky = s->material.get();
            if (!sky && rs.skybox) sky = rs.skybox.get();
            if (sky) MaterialLook::SkyColors(*sky, skyTop, skyHorizon);
            drawSky = true;
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // --- gather mesh renderers: cull, pick the detail, sort ---
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    spheres_.clear();
    const ViewFrustum frustum(viewProj);
    const Vec3 camFwd = camRot * Vec3::forward();
    world.VisitObjects(false, [&](GameObject& o) {
        MeshRenderer* r = o.GetComponent<MeshRenderer>();
        if (!r || !r->enabled()) return true;
        MeshFilter* f = o.GetComponent<MeshFilter>();
        if (!f) return true;
        std::shared_ptr<const Mesh> mesh = f->sharedMesh();
        if (!mesh || mesh->indices.empty()) return true;
        // The entry is needed before culling, since the test uses its centre and radius. A mesh is
        // therefore uploaded when first met, even if it is off screen.
        const MeshEntry& entry = Entry(mesh);
        const Mat4 m = o.transform().localToWorldMatrix();
        const Vec3 center = m.MultiplyPoint(entry.center);
        // The first three columns are the object's axes in the world, with its scale in their
        // lengths. The longest one scales the bounding radius: a scale of (1, 3, 1) turns 0.5 into
        // 1.5.
        const Vec3 axes[3] = {{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
        const float scale2 =
            std::max({axes[0].sqrMagnitude(), axes[1].sqrMagnitude(), axes[2].sqrMagnitude()});
        const float radius = entry.radius * std::sqrt(scale2);
        if (!frustum.Intersects(center, radius)) {
            ++stats_.culled;
            return true;
        }
        // Distance along the view direction, not from the camera's position. It serves for the
        // detail level as well as for both sorts.
        const float depth = Dot(center - camPos, camFwd);
        int level = 0;
        if (entry.levels.size() > 1)
            level = DetailLevel(ScreenRadius(radius, depth, camera->fieldOfView, height),
                                int(entry.levels.size()) - 1);

        static const Material kDefault;
        const Material& mat = r->drawnMaterial() ? *r->drawnMaterial() : kDefault;
        const Color e = MaterialLook::Emission(mat);
        const float color[4] = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
        const float emission[4] = {e.r, e.g, e.b, MaterialLook::IsUnlit(mat) ? 1.0f : 0.0f};
        const bool transparent = MaterialLook::IsTransparent(mat);
        ++stats_.objects;
        // The library's sphere, small on screen, opaque and not stretched: a square suffices.
        if (entry.sphere && level > 0 && level == int(entry.levels.size()) - 1 && !transparent &&
            IsUniformScale(axes)) {
            // Such a sphere leaves the visit here without an Instance or a DrawItem. It receives
            // shadows, but never enters casters_.
            SphereInstance& s = spheres_.emplace_back();
            s.sphere[0] = center.x;
            s.sphere[1] = center.y;
            s.sphere[2] = center.z;
            s.sphere[3] = radius;
            std::copy(std::begin(color), std::end(color), s.color);
            std::copy(std::begin(emission), std::end(emission), s.emission);
            return true;
        }
        Instance& inst = instances_.emplace_back();
        // The matrix is stored by columns and the shader wants rows, so this transposes the upper
        // three: row 1, column 3 copies m[13], the y position, to rows[7]. The fourth row is left
        // out because it is 0, 0, 0, 1.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) inst.rows[row * 4 + col] = m.m[col * 4 + row];
        std::copy(std::begin(color), std::end(color), inst.color);
        std::copy(std::begin(emission), std::end(emission), inst.emission);
        // Flat things lying on the floor (floors, pads, marks) only receive shadows, and unlit
        // ones and those whose renderer says so (shots, sparks) cast none.
        const float halfY = std::fabs(axes[0].y) * entry.halfSize.x +
                            std::fabs(axes[1].y) * entry.halfSize.y + std::fabs(axes[2].y) * entry.halfSize.z;
        // halfY is how far the turned box reaches above its centre. A unit cube turned 45 degrees
        // about z reaches 0.35 + 0.35 = 0.71, so it counts as taller than the same cube upright,
        // with 0.5.
        const bool caster = r->castShadows && center.y + halfY > kFlatHeight && emission[3] < 0.5f;
        // The item remembers its instance by index, because sorting moves the items while
        // instances_ stays in visiting order.
        DrawItem item{&entry.levels[size_t(level)], depth, uint32_t(instances_.size() - 1), caster};
        item.shadowMesh = item.mesh;
        // The shadow's detail follows the size in shadow map texels instead of screen pixels, so a
        // caster may use different levels for the two. Until a first map has set shadowTexel_, the
        // screen's mesh serves for both.
        if (caster && entry.levels.size() > 1 && shadowTexel_ > 0)
            item.shadowMesh =
                &entry.levels[size_t(DetailLevel(radius / shadowTexel_, int(entry.levels.size()) - 1))];
        (transparent ? transparent_ : opaque_).push_back(item);
        return true;
    });
    // Opaque: grouped by mesh, near to far inside a group, and the groups by their nearest
    // member, so that the depth test rejects hidden pixels before they are shaded.
    // Transparent: far to near, one after the other.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
    });
    groupOrder_.clear();
    // Each group is noted by its first item, which the sort has made its nearest. With mesh A at
    // depths 5 and 9 and mesh B at 2 and 20, the drawing order becomes B 2, B 20, A 5, A 9.
    for (size_t i = 0; i < opaque_.size(); ++i)
        if (i == 0 || opaque_[i].mesh != opaque_[i - 1].mesh) groupOrder_.push_back({opaque_[i].depth, i});
    std::sort(groupOrder_.begin(), groupOrder_.end());
    // Blending needs the far surfaces first. The stable sort keeps things at equal depth in
    // visiting order, so they do not swap places from frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // --- one upload of every instance, in drawing order ---
    ordered_.clear();
    sortedOpaque_.clear();
    for (const auto& [nearest, begin] : groupOrder_) {
        for (size_t i = begin; i < opaque_.size() && opaque_[i].mesh == opaque_[begin].mesh; ++i) {
            sortedOpaque_.push_back(opaque_[i]);
            ordered_.push_back(instances_[opaque_[i].instance]);
        }
    }
    // The buffer holds opaque, transparent and caster instances in that order, and the offsets
    // given to DrawItems rely on it: with 5 opaque and 2 transparent items, the transparent ones
    // start at 5 and the casters at 7.
    for (const DrawItem& t : transparent_) ordered_.push_back(instances_[t.instance]);
    // The shadow casters' copies follow, grouped by the mesh they cast with (the order does not
    // change a depth map).
    casters_.clear();
    // Casters come from the opaque list alone, so transparent meshes throw no shadow.
    for (const DrawItem& d : sortedOpaque_)
        if (d.caster) {
            casters_.push_back(d);
            casters_.back().mesh = d.shadowMesh;
        }
    std::stable_sort(casters_.begin(), casters_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    for (const DrawItem& d : casters_) ordered_.push_back(instances_[d.instance]);
    if (!ordered_.empty()) {
        // The size only grows (by half), so the driver can recycle the storage; re-specifying
        // it each frame (orphaning) spares a wait for the last frame's draws on real GPUs.
        if (ordered_.size() > instanceCapacity_)
            instanceCapacity_ = std::max(ordered_.size(), instanceCapacity_ * 3 / 2);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(ordered_.size() * sizeof(Instance)), ordered_.data());
    }

    Vec3 lightDir{0.3f, -1, 0.4f};
    // Black stands for no sun: without an enabled directional light, only ambient, rim and
    // emission remain, and no shadow map is used.
    Color lightColor = Color::black();
    bool shadows = false;
    world.VisitObjects(false, [&](GameObject& o) {
        for (Light* l : o.GetComponents<Light>()) {
            if (!l->enabled() || l->type != LightType::Directional) continue;
            lightDir = o.transform().forward();
            lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            shadows = l->shadows;
            return false;
        }
        return true;
    });
    lightDir = lightDir.normalized();
    // The light must point at least about 3 degrees below the horizon; a flatter one would stretch
    // shadows almost without end.
    const bool shadowed = shadows && shadowFbo_ && !casters_.empty() && lightDir.y < -0.05f;
    const Mat4 invViewProj = viewProj.inverse();
    // Usually the map left by the last frame serves, so shadows show the casters where they stood
    // one frame ago. Only when the view or light has changed too much is it drawn before the
    // meshes.
    if (shadowed && !ShadowMapStillFits(camPos, camFwd, lightDir, camera->fieldOfView, aspect))
        DrawShadowMap(invViewProj, camPos, lightDir, width, height);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // our triangles turn clockwise on the screen when seen from outside
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    const int fog = FogVariant(rs);
    const GLuint meshProgram = Use(meshPrograms_, fog);
    SetMat(meshProgram, "uViewProj", viewProj);
    SetFog(meshProgram, rs, camPos);
    SetLighting(meshProgram, rs, lightDir, lightColor);
    SetShadow(meshProgram, shadowed);
    DrawItems(sortedOpaque_, 0);
    // Spheres, sky, particles and text are drawn from here on without culling; only the
    // transparent meshes below switch it back on.
    glDisable(GL_CULL_FACE);
    if (!spheres_.empty()) {
        const GLuint sphereProgram = Use(spherePrograms_, fog);
        SetFog(sphereProgram, rs, camPos);
        SetLighting(sphereProgram, rs, lightDir, lightColor);
        SetShadow(sphereProgram, shadowed);
        DrawSpheres(sphereProgram, viewProj, camRot * Vec3::up(), camRot * Vec3::right());
    }
    // The sky must come before the transparent meshes: they write no depth, so a later sky would
    // paint over them.
    if (drawSky) DrawSky(viewProj.inverse(), camPos, skyTop, skyHorizon);
    if (!transparent_.empty()) {
        // The uniforms set for the opaque pass belong to the program and still hold, so making it
        // current is enough.
        glUseProgram(meshProgram);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, otherwise one would
        // hide another that is blended after it.
        glDepthMask(GL_FALSE);
        DrawItems(transparent_, sortedOpaque_.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
    }

    Vec3 right = camRot * Vec3::right(), up = camRot * Vec3::up();
    DrawParticles(world, viewProj, right, up, camPos);
    DrawTexts(world, viewProj, right, up, camPos);
    // The next frame's shadow map, from this frame's casters and view.
    shadowMapKept_ = shadowed;
    if (shadowed) {
        // The instance buffer still holds this frame's data. The camera and light stored below
        // describe the view this map was fitted to, and ShadowMapStillFits compares the next frame
        // with them, so they must be saved along with it.
        DrawShadowMap(invViewProj, camPos, lightDir, width, height);
        shadowCamPos_ = camPos;
        shadowCamFwd_ = camFwd;
        shadowLightDir_ = lightDir;
        shadowFov_ = camera->fieldOfView;
        shadowAspect_ = aspect;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The light may turn by about a quarter of a degree. Field of view and aspect are compared
// exactly, so a zoom or a change of window shape draws the map again.
bool GlRenderer::ShadowMapStillFits(Vec3 camPos, Vec3 camFwd, Vec3 lightDir, float fov, float aspect) const {
    // The map reaches a metre past what the view saw of the ground: a step of up to half a metre
    // stays inside it; a turn of up to 2 degrees leaves at most the far end of its reach (70 m
    // away, in the haze) unshadowed for that frame. Anything more (a cut, a teleport, a new
    // level) draws the map again first.
    return shadowMapKept_ && (camPos - shadowCamPos_).sqrMagnitude() < 0.25f &&
           Dot(camFwd, shadowCamFwd_) > 0.99939f && Dot(lightDir, shadowLightDir_) > 0.99999f &&
           fov == shadowFov_ && aspect == shadowAspect_;
}

// Gathers the particles of all enabled systems into at most two draws: alpha blended ones first,
// then the additive ones, which only add light. The particles are not sorted by depth. Blending is
// left on; Render switches it off at the end of the frame.
void GlRenderer::DrawParticles(World& world, const Mat4& viewProj, Vec3 right, Vec3 up, Vec3 camPos) {
    std::vector<ParticleSystem*> systems = world.FindObjectsOfType<ParticleSystem>();
    if (systems.empty()) return;
    const RenderSettings& rs = RenderSettings::Of(world);
    const GLuint program = Use(particlePrograms_, FogVariant(rs));
    SetMat(program, "uViewProj", viewProj);
    SetFog(program, rs, camPos);
    glUniform3f(glGetUniformLocation(program, "uRight"), right.x, right.y, right.z);
    glUniform3f(glGetUniformLocation(program, "uUp"), up.x, up.y, up.z);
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
                // Particles simulated in the world already have their final position; the others
                // follow their system's transform.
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
        // Eight floats were added per particle, so this division leaves no remainder.
        auto count = GLsizei(scratch_.size() / 8);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        stats_.particles += count;
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Lays out each text glyph by glyph in atlas pixels, converts the corners to world positions and
// draws the texts together in one call. Without a font and its texture nothing is drawn. It
// returns early, with no state changed, when there is no glyph to show.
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
            // A font size of 0.5 with a line of 32 pixels makes each pixel 1/64 of a metre, before
            // the object's scale.
            float k = t->fontSize / line;  // metres per atlas pixel
            float kx = k * scale.x, ky = k * scale.y;
            float width = 0;
            // A first pass over the characters measures the width, which must be known before the
            // first glyph can be placed. The bytes are decoded as UTF-8, so a step may cover
            // several of them.
            for (const char* s = t->text.c_str(); *s;) {
                unsigned int c = 0;
                s += ImTextCharFromUtf8(&c, s, nullptr);
                if (c == 0) break;
                width += font_->GetCharAdvance(ImWchar(c));
            }
            // The pen's start relative to the object's position: a text 100 pixels wide begins at
            // 0, -100 or -50.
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
                        // Glyph coordinates grow downwards from the top of the line, so py is
                        // subtracted. With a line of 32, a py of 0 lies 16 pixels above the
                        // object's position and a py of 32 lies 16 below, which centres the line
                        // on it.
                        return origin + right * ((x + px) * kx) + up * ((line * 0.5f - py) * ky);
                    };
                    Vec3 p00 = at(g->X0, g->Y0), p10 = at(g->X1, g->Y0), p11 = at(g->X1, g->Y1),
                         p01 = at(g->X0, g->Y1);
                    auto v = [&](Vec3 p, float u, float w) {
                        scratch_.insert(scratch_.end(), {p.x, p.y, p.z, u, w, col.r, col.g, col.b, col.a});
                    };
                    // Two triangles per glyph share the corners p00 and p11. Glyphs that are not
                    // visible, such as spaces, add no vertices and only move the pen.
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
    const RenderSettings& rs = RenderSettings::Of(world);
    const GLuint program = Use(textPrograms_, FogVariant(rs));
    SetMat(program, "uViewProj", viewProj);
    SetFog(program, rs, camPos);
    // The atlas goes on unit 0, so the shadow map bound on unit 1 is left in place.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(glGetUniformLocation(program, "uAtlas"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(scratch_.size() / 9));
    ++stats_.drawCalls;
    // Depth writing must be on again for the shadow map that Render draws after this.
    glDepthMask(GL_TRUE);
}

}  // namespace host
