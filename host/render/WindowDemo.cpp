#include "host/render/WindowDemo.h"

#include <cmath>
#include <string>

#include "host/camera/Camera.h"
#include "host/camera/CameraBrain.h"
#include "host/camera/VirtualCamera.h"
#include "host/core/World.h"
#include "host/gfx/EnvironmentSettings.h"
#include "host/gfx/Light.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/TextMesh3D.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

namespace host {

namespace {

MaterialRef Mat(Color c, Color emission = Color::black()) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->emission = emission;
    return MaterialRef{"", m};
}

GameObject& Shape(World& w, const char* name, const char* mesh, Vec3 at, Vec3 scale, const MaterialRef& mat,
                  GameObject* parent = nullptr) {
    GameObject& o = w.CreateObject(name, parent);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>()->mesh = mesh;
    o.AddComponent<MeshRenderer>()->sharedMaterial = mat;
    return o;
}

RectTransform& Ui(World& w, const char* name, GameObject& parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    GameObject& o = w.CreateObject(name, &parent);
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *rt;
}

Text& Label(World& w, GameObject& parent, const char* text, float size) {
    RectTransform& rt = Ui(w, "Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = rt.gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->raycastTarget = false;
    return *t;
}

}  // namespace

void BuildWindowDemo(World& w, const WindowDemoOptions& options) {
    // Environment: linear fog and a gradient sky.
    GameObject& env = w.CreateObject("Environment");
    auto* es = env.AddComponent<EnvironmentSettings>();
    es->fog = true;
    es->fogMode = FogMode::Linear;
    es->fogColor = {0.78f, 0.82f, 0.88f, 1};
    es->fogStartDistance = 12;
    es->fogEndDistance = 45;
    auto sky = std::make_shared<Material>();
    sky->shader = "Skybox/Gradient";
    sky->color = {0.25f, 0.45f, 0.8f, 1};
    sky->emission = {0.85f, 0.88f, 0.92f, 1};
    es->skybox = MaterialRef{"", sky};

    GameObject& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>()->color = {1, 0.96f, 0.88f, 1};

    // Camera with a brain, two virtual cameras: the overview (on) and a close-up (off).
    GameObject& camObj = w.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto* cam = camObj.AddComponent<Camera>();
    cam->clearFlags = options.skybox ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor;
    cam->backgroundColor = {kWindowDemoClear[0], kWindowDemoClear[1], kWindowDemoClear[2], 1};
    cam->fieldOfView = 50;
    camObj.AddComponent<CameraBrain>()->blendTime = 1;

    GameObject& focus = w.CreateObject("Focus");
    focus.transform().SetPosition({0, 1, 2});
    GameObject& overview = w.CreateObject("OverviewCam");
    overview.transform().SetPosition({0, 7, -11});
    auto* v1 = overview.AddComponent<VirtualCamera>();
    v1->lookAt = focus.ref();
    GameObject& close = w.CreateObject("CloseCam");
    close.transform().SetPosition({5, 3, -3});
    auto* v2 = close.AddComponent<VirtualCamera>();
    v2->lookAt = focus.ref();
    v2->fieldOfView = 40;
    close.SetActive(false);

    // Floor and lit primitives.
    Shape(w, "Floor", "plane", {0, 0, 8}, {4, 1, 4}, Mat({0.55f, 0.57f, 0.6f, 1}));
    MaterialRef orange = Mat({0.9f, 0.53f, 0.07f, 1});
    Shape(w, "Box", "box", {-3, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, orange);
    Shape(w, "Sphere", "sphere", {0, 1, 0}, {2, 2, 2}, Mat({0.2f, 0.55f, 0.9f, 1}));
    Shape(w, "Cylinder", "cylinder", {3, 1, 1}, {1, 1, 1}, Mat({0.3f, 0.75f, 0.35f, 1}));
    Shape(w, "Capsule", "capsule", {1.5f, 1, 4}, {1, 1, 1}, Mat({0.8f, 0.8f, 0.82f, 1}));
    Shape(w, "Glow", "box", {-1.5f, 0.4f, 4}, {0.8f, 0.8f, 0.8f}, Mat({0.2f, 0.05f, 0.05f, 1}, {1, 0.2f, 0.1f, 1}));
    for (int i = 0; i < 6; ++i)  // a row into the fog
        Shape(w, "Pillar", "box", {-4.0f + 1.6f * float(i), 1.5f, 14.0f + 5.0f * float(i)}, {1, 3, 1}, orange);
    int n = options.extraObjects;
    int side = int(std::ceil(std::sqrt(float(std::max(n, 1)))));
    for (int i = 0; i < n; ++i) {
        float x = -12 + 24 * float(i % side) / float(side), z = 2 + 30 * float(i / side) / float(side);
        Shape(w, "Crate", i % 2 ? "box" : "sphere", {x, 0.25f, z}, {0.4f, 0.4f, 0.4f}, orange);
    }

    // Sparks over the sphere.
    GameObject& fx = w.CreateObject("Sparks");
    fx.transform().SetPosition({0, 2.2f, 0});
    auto* ps = fx.AddComponent<ParticleSystem>();
    ps->rateOverTime = 60;
    ps->burstCount = 30;
    ps->startSpeed = 3;
    ps->startLifetime = 0.9f;
    ps->startSize = 0.18f;
    ps->endSizeScale = 0.2f;
    ps->gravity = 4;
    ps->spreadAngle = 35;
    ps->startColor = {1, 0.85f, 0.3f, 1};
    ps->endColor = {1, 0.3f, 0.05f, 0};
    ps->additive = true;

    // World-space texts: a price and "MAX".
    GameObject& price = w.CreateObject("Price");
    price.transform().SetPosition({-3, 2.2f, 1});
    auto* t1 = price.AddComponent<TextMesh3D>();
    t1->text = "10";
    t1->color = {0.898f, 0.529f, 0.067f, 1};
    t1->fontSize = 0.9f;
    GameObject& max = w.CreateObject("Max");
    max.transform().SetPosition({3, 2.6f, 1});
    auto* t2 = max.AddComponent<TextMesh3D>();
    t2->text = "MAX";
    t2->fontSize = 0.7f;

    // UI: a header panel, a button that switches the close-up camera, a slider.
    GameObject& canvasObj = w.CreateObject("Canvas");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    RectTransform& header = Ui(w, "Header", canvasObj, {0.15f, 1}, {0.85f, 1}, {0, -70}, {0, 90});
    auto* hi = header.gameObject().AddComponent<Image>();
    hi->color = {0.1f, 0.12f, 0.16f, 0.8f};
    hi->cornerRadius = 14;
    Label(w, header.gameObject(), "LEVEL 1", 44).color = {1, 1, 1, 1};

    RectTransform& button = Ui(w, "SwitchButton", canvasObj, {0.5f, 0}, {0.5f, 0}, {0, 190}, {300, 90});
    auto* bi = button.gameObject().AddComponent<Image>();
    bi->color = {0.2f, 0.65f, 0.3f, 1};
    bi->cornerRadius = 18;
    auto* b = button.gameObject().AddComponent<Button>();
    b->toggleOnClick.push_back(close.ref());
    Label(w, button.gameObject(), "Switch camera", 34);

    RectTransform& slider = Ui(w, "Slider", canvasObj, {0.5f, 0}, {0.5f, 0}, {0, 90}, {360, 26});
    auto* back = slider.gameObject().AddComponent<Image>();
    back->color = {0.1f, 0.1f, 0.12f, 0.7f};
    back->cornerRadius = 8;
    RectTransform& fill = Ui(w, "Fill", slider.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill.pivot = {0, 0.5f};
    auto* fi = fill.gameObject().AddComponent<Image>();
    fi->color = {0.95f, 0.3f, 0.25f, 1};
    fi->cornerRadius = 8;
    fi->raycastTarget = false;
    auto* s = slider.gameObject().AddComponent<Slider>();
    s->maxValue = 1000;
    s->value = 650;
    s->fillRect = &fill;
}

}  // namespace host
