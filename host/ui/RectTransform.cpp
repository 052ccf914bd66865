/*
 * Lays out UI elements by walking up their parents: rect() yields the size in the element's own
 * space, localToScreen() the pixel position and scale, and screenRect() joins the two. The walk
 * ends at a root canvas, or at an object whose parent has no RectTransform. Results are not cached
 * here, so a changed anchor, scale or screen size shows on the next call.
 */
#include "host/ui/RectTransform.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/gfx/Screen.h"
#include "host/ui/Canvas.h"

namespace host {

Rect RectTransform::rect() const {
    // A root canvas covers the screen: its size follows the screen and its scale factor. A
    // world-space one has a rectangle of its own.
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas() && !c->isWorldSpace()) {
        float s = c->scaleFactor();
        Vec2 size{float(Screen::width()) / s, float(Screen::height()) / s};
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isWorldSpace())
        return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    Rect pr;
    Mapping pm;
    ParentFrame(pr, pm);
    // Anchors 0 to 1 in a 540 wide parent with sizeDelta.x = -40 give 500; with equal anchors
    // sizeDelta is the size itself.
    Vec2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
              (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ParentFrame(Rect& parentRect, Mapping& parentMap) const {
    GameObject* p = gameObject().parent();
    RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
    if (prt) {
        parentRect = prt->rect();
        parentMap = prt->localToScreen();
    } else {
        parentRect = {0, 0, float(Screen::width()), float(Screen::height())};
        parentMap = {};
    }
}

RectTransform::Mapping RectTransform::localToScreen() const {
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isWorldSpace()) {
        Mapping m;
        if (!c->WorldToScreen(m.origin, m.scale)) m.scale = {0, 0};  // not drawn; nothing to hit
        return m;
    }
    // Must follow the world-space test, as a world-space canvas is a root canvas too.
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        float s = c->scaleFactor();
        return {{float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f}, {s, s}};
    }
    Rect pr;
    Mapping pm;
    ParentFrame(pr, pm);
    Vec2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 pivotInParent{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                       aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    Vec3 ls = transform().localScale();
    // The element's own scale leaves the origin alone, so it grows about its pivot; children
    // inherit it through their parent mapping.
    return {pm.ToScreen(pivotInParent), {pm.scale.x * ls.x, pm.scale.y * ls.y}};
}

Rect RectTransform::screenRect() const {
    Rect r = rect();
    Mapping m = localToScreen();
    Vec2 a = m.ToScreen(r.min()), b = m.ToScreen(r.max());
    // A negative scale swaps the corners; sorting them keeps width and height from going negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

Vec3 RectTransform::position() const {
    Vec2 o = localToScreen().origin;
    return {o.x, o.y, 0};
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace host
