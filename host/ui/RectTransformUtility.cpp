/*
 * Takes a screen point into an element's own space by inverting RectTransform::localToScreen(),
 * and tests containment there against rect(). The camera arguments do not affect the results.
 */
#include "host/ui/RectTransformUtility.h"

#include <cmath>

namespace host {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 p,
                                                              const Camera*, Vec2& local) {
    RectTransform::Mapping m = rect.localToScreen();
    // A scale near zero has no inverse. A world-space canvas out of view also reports zero, so no
    // point is inside it.
    if (std::fabs(m.scale.x) < 1e-9f || std::fabs(m.scale.y) < 1e-9f) return false;
    local = {(p.x - m.origin.x) / m.scale.x, (p.y - m.origin.y) / m.scale.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 p,
                                                        const Camera* cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, p, cam, local)) return false;
    return rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera*, Vec3 worldPoint) {
    // Screen-space canvases place their elements at screen positions already.
    return {worldPoint.x, worldPoint.y};
}

}  // namespace host
