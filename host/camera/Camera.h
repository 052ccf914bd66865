// A camera: field of view, clip planes, how it clears (skybox or solid colour) and its
// background colour. Camera::main() is the camera the window shows. Screen points are pixels
// with the origin at the bottom left, y up.
#pragma once

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
MECH_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int32_t depth = 0;  // among several cameras, the lowest draws first

    // The enabled camera of an active object tagged "MainCamera", else the first enabled one.
    static Camera* main();

    void SetBackgroundColor(Color c) { backgroundColor = c; }
    Color GetBackgroundColor() const { return backgroundColor; }

    float aspect() const;
    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;
    // x, y in screen pixels; z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    MECH_FIELDS(Camera, Component, MECH_FIELD(fieldOfView), MECH_FIELD(nearClipPlane),
                MECH_FIELD(farClipPlane), MECH_FIELD(clearFlags), MECH_FIELD(backgroundColor),
                MECH_FIELD(depth))
};

// Perspective projection for Y up, +Z forward: depth near..far maps to -1..1.
Mat4 PerspectiveMatrix(float fovDeg, float aspect, float nearPlane, float farPlane);
// The inverse of a rigid pose (no scale).
Mat4 ViewMatrix(Vec3 position, Quat rotation);

}  // namespace host
