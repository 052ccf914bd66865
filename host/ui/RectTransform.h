// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), the pivot's offset from the anchors and the size beyond the
// anchors' span. The object's local scale scales it about the pivot. Coordinates are canvas
// units, y up; screen points are pixels from the bottom-left corner.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/ui/Rect.h"

namespace host {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Local space -> screen: screen = origin + scale * local (per axis).
    struct Mapping {
        Vec2 origin;
        Vec2 scale{1, 1};
        Vec2 ToScreen(Vec2 local) const {
            return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
        }
    };

    // This element's rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    Mapping localToScreen() const;
    // The rectangle on the screen, in pixels.
    Rect screenRect() const;
    // The pivot on the screen (z = 0); for screen-space canvases this is the element's position.
    Vec3 position() const;
    // The canvas this element belongs to (the nearest above, or its own).
    Canvas* canvas() const;

    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }

    MECH_FIELDS(RectTransform, Component, MECH_FIELD(anchorMin), MECH_FIELD(anchorMax), MECH_FIELD(pivot),
                MECH_FIELD(anchoredPosition), MECH_FIELD(sizeDelta))

private:
    // The parent's rectangle (in the parent's space) and its mapping to the screen.
    void ParentFrame(Rect& parentRect, Mapping& parentMap) const;
};

}  // namespace host
