// Conversions between screen points (pixels, origin bottom-left) and UI rectangles. The camera
// argument is the canvas's camera, or nullptr for overlay canvases; screen-space layouts do not
// depend on it.
#pragma once

#include "host/camera/Camera.h"
#include "host/core/Math.h"
#include "host/ui/RectTransform.h"

namespace host {

class RectTransformUtility {
public:
    // The point in the rectangle's own space (pivot at the origin); false when it cannot be
    // mapped (a rectangle scaled to nothing).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* cam, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                             const Camera* cam = nullptr);
    // A UI position (RectTransform::position()) or, with a camera, a world point, to the screen.
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 worldPoint);
};

}  // namespace host
