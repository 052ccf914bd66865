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

void Canvas::OnInit() {
    UiSystem::Of(World::Current());
}

}  // namespace host
