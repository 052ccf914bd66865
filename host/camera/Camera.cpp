/*
 * Finds the main camera and converts between world, view and screen space. The view matrix is the
 * inverse of the camera's pose, and the projection follows from the field of view and the screen's
 * aspect. WorldToScreenPoint and ScreenPointToRay work out the same geometry directly, one undoing
 * the other. Screen sizes are read at each call, so results follow a resize.
 */
#include "host/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"

namespace host {

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    w->VisitObjects(false, [&](GameObject& o) {
        for (Camera* c : o.GetComponents<Camera>()) {
            if (!c->enabled()) continue;
            // Only a fallback: a tagged camera may still turn up later in the visit.
            if (!first) first = c;
            if (o.CompareTag("MainCamera")) {
                tagged = c;
                return false;
            }
        }
        return true;
    });
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(std::max(Screen::height(), 1));
}

Mat4 PerspectiveMatrix(float fovDeg, float aspect, float n, float f) {
    Mat4 p;
    float t = 1.0f / std::tan(Clamp(fovDeg, 1, 179) * kDeg2Rad * 0.5f);
    for (float& v : p.m) v = 0;
    p.m[0] = t / aspect;
    p.m[5] = t;
    p.m[10] = (f + n) / (f - n);
    // Copies view depth into w, so the divide by w shrinks distant things; with the terms around
    // it, depth n gives -n / n = -1 and depth f gives f / f = 1.
    p.m[11] = 1;
    p.m[14] = -2 * f * n / (f - n);
    return p;
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    return Mat4::TRS(position, rotation, Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    return PerspectiveMatrix(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform().position(), transform().rotation());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToCameraMatrix().MultiplyPoint(world);
    // A point in the camera's own plane would divide by zero below.
    if (std::fabs(v.z) < 1e-6f) v.z = 1e-6f;
    float t = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float ndcX = v.x * t / aspect() / v.z, ndcY = v.y * t / v.z;
    return {(ndcX * 0.5f + 0.5f) * float(Screen::width()), (ndcY * 0.5f + 0.5f) * float(Screen::height()),
            v.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float ndcX = screen.x / float(Screen::width()) * 2 - 1, ndcY = screen.y / float(Screen::height()) * 2 - 1;
    Vec3 dir{ndcX * t * aspect(), ndcY * t, 1};
    return {transform().position(), (transform().rotation() * dir).normalized()};
}

}  // namespace host
