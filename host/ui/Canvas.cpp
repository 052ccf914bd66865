/*
 * Works out how a canvas maps to the screen. A nested canvas takes its scale from the canvases
 * above it, up to the root. A world-space canvas is projected through its own camera or else the
 * main one, and counts as visible only if that projection succeeds.
 */
#include "host/ui/Canvas.h"

#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/ui/UiSystem.h"

namespace host {

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        const GameObject* p = gameObject().parent();
        if (const Canvas* root = p ? p->GetComponentInParent<Canvas>() : nullptr) return root->scaleFactor();
    }
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height, matched at 0.5, give a factor of 1, where a plain average would give 1.25.
    float lw = std::log2(float(Screen::width()) / referenceResolution.x);
    float lh = std::log2(float(Screen::height()) / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (Canvas* up = p->GetComponent<Canvas>()) c = up;
    return c;
}

Camera* Canvas::viewCamera() const {
    if (Camera* c = worldCamera.Get()) return c;
    // Finding the main camera walks the scene; the one found stays until it is gone or off.
    Camera* seen = seenBy_.Get();
    if (!seen || !seen->isActiveAndEnabled()) {
        seen = Camera::main();
        seenBy_ = seen;
    }
    return seen;
}

bool Canvas::WorldToScreen(Vec2& origin, Vec2& pixelsPerUnit) const {
    const Camera* camera = viewCamera();
    if (!camera) return false;
    const Vec3 p = camera->WorldToScreenPoint(transform().position());
    if (p.z < camera->nearClipPlane) return false;
    // The view is 2 * z * tan(fov / 2) metres high at distance z: at 10 m and 90 degrees that is
    // 20 m, so a screen 1080 pixels high has 54 pixels per metre.
    const float pixelsPerMetre =
        float(Screen::height()) / (2 * p.z * std::tan(Clamp(camera->fieldOfView, 1, 179) * kDeg2Rad * 0.5f));
    const Vec3 scale = transform().lossyScale();
    origin = {p.x, p.y};
    pixelsPerUnit = {pixelsPerMetre * std::fabs(scale.x), pixelsPerMetre * std::fabs(scale.y)};
    return true;
}

bool Canvas::isVisible() const {
    if (!isWorldSpace()) return true;
    Vec2 origin, scale;
    return WorldToScreen(origin, scale);
}

void Canvas::OnInit() {
    UiSystem::Of(World::Current());
}

}  // namespace host
