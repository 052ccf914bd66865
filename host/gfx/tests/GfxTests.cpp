/*
 * Checks particles, built-in and parsed meshes, material instances, emission and fog against
 * values worked out by hand. The particle tests set up a system on an inactive object, activate
 * it, then move time on through whole world frames or direct Simulate calls. The mesh tests
 * compare each triangle's winding with an outward direction, and the material tests follow which
 * renderer draws which instance.
 */
#include <gtest/gtest.h>

#include "host/core/World.h"
#include "host/gfx/MaterialLook.h"
#include "host/gfx/MeshLibrary.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/RenderSettings.h"

namespace host {
namespace {

constexpr float kDt = 1.0f / 60;

// The object stays inactive so a test can set the fields first; activating it is what triggers
// play on awake.
ParticleSystem& MakeSystem(World& w) {
    GameObject& o = w.CreateObject("Fx");
    o.SetActive(false);
    auto* ps = o.AddComponent<ParticleSystem>();
    return *ps;
}

void Advance(World& w, float seconds) {
    // The small margin absorbs rounding in the summed steps, so 0.3 seconds runs 18 frames and not
    // a stray 19th.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) w.Frame(kDt);
}

TEST(Particles, BurstLivesItsLifetimeThenDies) {
    World w;
    ParticleSystem& ps = MakeSystem(w);
    ps.loop = false;
    ps.rateOverTime = 0;
    ps.burstCount = 12;
    ps.startLifetime = 0.5f;
    // The cycle is shorter than the particle lifetime, so there is a stretch in which the system
    // has stopped playing but its burst is still alive.
    ps.duration = 0.2f;
    ps.gameObject().SetActive(true);  // plays on awake
    // The burst is out as soon as the object is activated, before any frame has run.
    EXPECT_EQ(ps.particleCount(), 12);
    Advance(w, 0.3f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 12);
    // 0.3 plus 0.25 seconds passes the 0.5 second lifetime.
    Advance(w, 0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(Particles, RateLoopStopAndCap) {
    World w;
    ParticleSystem& ps = MakeSystem(w);
    ps.playOnAwake = false;
    ps.rateOverTime = 100;
    // Longer than all the simulated time in this test, so no particle dies and the counts show
    // emission alone.
    ps.startLifetime = 10;
    ps.duration = 1;
    ps.gameObject().SetActive(true);
    Advance(w, 0.5f);
    EXPECT_EQ(ps.particleCount(), 0);  // not playing yet
    ps.Play();
    // 100 particles per second for half a second gives 50.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 50);
    ps.Simulate(1.0f);  // loops into a second cycle
    EXPECT_EQ(ps.particleCount(), 150);
    EXPECT_TRUE(ps.isPlaying());
    // Another second at this rate would reach 250, so the count has to stop at the cap.
    ps.maxParticles = 160;
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 160);
    ps.Stop();
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 160);  // stopped: no new ones, old ones live on
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(Particles, MoveFadeAndShrinkOverLifetime) {
    World w;
    ParticleSystem& ps = MakeSystem(w);
    ps.playOnAwake = false;
    // With no spread and the default zero radius, the random direction and start offset drop out
    // and the path is exact.
    ps.spreadAngle = 0;
    ps.startSpeed = 2;
    ps.gravity = 0;
    ps.startLifetime = 1;
    ps.startSize = 1;
    ps.endSizeScale = 0;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {1, 0, 0, 0};
    ps.gameObject().transform().SetPosition({0, 1, 0});
    ps.gameObject().SetActive(true);
    ps.Emit(1);
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    // Speed 2 for 0.5 seconds lifts the particle by 1, from y = 1 to y = 2.
    EXPECT_TRUE(ApproxEqual(p.position, {0, 2, 0}, 1e-4f));  // straight up from the object
    // At half its lifetime the alpha is midway between 1 and 0, and the size midway between 1 and
    // 1 times endSizeScale, which is 0.
    EXPECT_NEAR(ps.ColorAt(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.SizeAt(p), 0.5f, 1e-4f);
}

TEST(Meshes, PrimitivesAreClosedOutwardAndBounded) {
    struct Case {
        const char* name;
        Vec3 min, max;
        // Tells how to find the outward direction: from the origin to the triangle's centre for
        // solids, from the vertex normal for the flat shapes, which pass through the origin.
        bool convex;
    } cases[] = {{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                 {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                 {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                 {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                 {"plane", {-5, 0, -5}, {5, 0, 5}, false},
                 {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MeshLibrary::Get(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(ApproxEqual(m->boundsMin, c.min, 1e-3f));
        EXPECT_TRUE(ApproxEqual(m->boundsMax, c.max, 1e-3f));
        ASSERT_GT(m->triangleCount(), 0u);
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                 d = m->vertices[m->indices[i + 2]].position;
            Vec3 n = Cross(b - a, d - a);
            // These have no area and so no normal to test.
            if (n.sqrMagnitude() < 1e-12f) continue;  // pole triangles
            Vec3 out = c.convex ? (a + b + d) / 3 : m->vertices[m->indices[i]].normal;
            ASSERT_GT(Dot(n, out), 0) << "triangle " << i / 3;
        }
    }
    // The flat shapes have one visible side: the plane faces up, the quad faces -Z.
    EXPECT_EQ(MeshLibrary::Get("plane")->vertices[0].normal, Vec3(0, 1, 0));
    EXPECT_EQ(MeshLibrary::Get("quad")->vertices[0].normal, Vec3(0, 0, -1));
}

TEST(Meshes, ObjIsMirroredIntoOurSpaceKeepingOutwardWinding) {
    // A right-handed triangle facing +Z there (counter-clockwise seen from +Z).
    Mesh m = MeshLibrary::ParseObj("# tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "tri");
    ASSERT_EQ(m.triangleCount(), 1u);
    Vec3 a = m.vertices[m.indices[0]].position, b = m.vertices[m.indices[1]].position,
         c = m.vertices[m.indices[2]].position;
    Vec3 n = Cross(b - a, c - a);
    EXPECT_LT(n.z, 0);  // +Z there is -Z here
    EXPECT_TRUE(ApproxEqual(m.vertices[0].normal, {0, 0, -1}, 1e-4f));
    // A face with four corners splits into two triangles, and these share their corners, so four
    // vertices are enough.
    Mesh quad =
        MeshLibrary::ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//1\n", "q");
    EXPECT_EQ(quad.triangleCount(), 2u);
    EXPECT_EQ(quad.vertices.size(), 4u);
    // In order: a vertex with two coordinates, a face naming missing vertices, a face with two
    // corners, a vertex without faces, and indices that are not numbers.
    for (const char* bad :
         {"v 0 0\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nf 1 2\n", "v 1 1 1\n", "f a b c\n"})
        EXPECT_THROW(MeshLibrary::ParseObj(bad, "bad"), std::runtime_error) << bad;
    // A missing file yields null, unlike malformed text, which throws.
    EXPECT_EQ(MeshLibrary::Get("models/does-not-exist.obj"), nullptr);
}

TEST(Materials, InstanceLeavesTheSharedMaterialAlone) {
    World w;
    auto shared = std::make_shared<Material>();
    shared->color = {0, 1, 0, 1};
    GameObject& o1 = w.CreateObject("A");
    GameObject& o2 = w.CreateObject("B");
    auto* r1 = o1.AddComponent<MeshRenderer>();
    auto* r2 = o2.AddComponent<MeshRenderer>();
    r1->sharedMaterial = MaterialRef{"materials/green.json", shared};
    r2->sharedMaterial = r1->sharedMaterial;
    // Asking for material() gives r1 its own instance, so the edits here reach neither the shared
    // material nor r2.
    r1->material().color = {1, 0, 0, 1};
    r1->material().floats["_UseEmission"] = 0;
    EXPECT_EQ(shared->color, Color(0, 1, 0, 1));
    EXPECT_EQ(r2->drawnMaterial(), shared.get());
    EXPECT_EQ(r1->drawnMaterial()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(&r1->material(), r1->drawnMaterial());  // one instance, made once
    // A copy of the renderer draws the instance until it asks for its own.
    GameObject& copy = w.Instantiate(o1);
    auto* rc = copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->drawnMaterial(), r1->drawnMaterial());
    // This call separates the copy from r1; without it the new colour would show on both.
    rc->material().color = {0, 0, 1, 1};
    EXPECT_EQ(r1->drawnMaterial()->color, Color(1, 0, 0, 1));
}

TEST(Materials, EmissionFollowsUseEmission) {
    Material m;
    m.emission = {1, 0.5f, 0, 1};
    // With no "_UseEmission" entry the emission counts as on; only the explicit 0 below turns it
    // off.
    EXPECT_EQ(MaterialLook::Emission(m), Color(1, 0.5f, 0, 1));
    m.floats["_UseEmission"] = 0;
    EXPECT_EQ(MaterialLook::Emission(m), Color::black());
    m.floats["_UseEmission"] = 1;
    EXPECT_EQ(MaterialLook::Emission(m), Color(1, 0.5f, 0, 1));
    m.shader = "Skybox/Gradient";
    Color top, horizon;
    MaterialLook::SkyColors(m, top, horizon);
    EXPECT_TRUE(MaterialLook::IsSkybox(m));
    // An emission colour other than black serves as the horizon colour.
    EXPECT_EQ(horizon, m.emission);
    m.emission = Color::black();  // a one-colour sky pales towards the horizon
    m.color = {0.2f, 0.4f, 0.8f, 1};
    MaterialLook::SkyColors(m, top, horizon);
    EXPECT_GT(horizon.r, top.r);
}

TEST(Fog, FactorByMode) {
    World w;
    RenderSettings& s = RenderSettings::Of(w);
    EXPECT_EQ(s.FogFactor(100), 0);  // off
    s.fog = true;
    struct Case {
        FogMode mode;
        float distance, want;
    } cases[] = {{FogMode::Linear, 5, 0},
                 {FogMode::Linear, 30, 0.5f},
                 {FogMode::Linear, 80, 1},
                 {FogMode::Exponential, 10, 1 - std::exp(-1.0f)},
                 {FogMode::ExponentialSquared, 20, 1 - std::exp(-4.0f)}};
    // Linear fog runs over 40 metres here: 5 lies before the start, 30 gives 20 / 40 = 0.5, and 80
    // is clamped to 1. With density 0.1 the exponents are 0.1 * 10 = 1 and (0.1 * 20) squared = 4.
    s.fogStartDistance = 10;
    s.fogEndDistance = 50;
    s.fogDensity = 0.1f;
    for (const Case& c : cases) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.FogFactor(c.distance), c.want, 1e-4f) << int(c.mode) << " at " << c.distance;
    }
}

}  // namespace
}  // namespace host
