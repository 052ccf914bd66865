// The cap of a push button: the child 0 of the button's child 0, and its renderer.
#pragma once

#include "host/core/GameObject.h"
#include "host/gfx/MeshRenderer.h"

namespace PushButtonCap {

inline host::GameObject* Of(const host::GameObject& button) {
    const host::Transform& t = button.transform();
    if (t.childCount() < 1 || t.GetChild(0)->childCount() < 1) return nullptr;
    return &t.GetChild(0)->GetChild(0)->gameObject();
}

inline void Paint(const host::GameObject& button, const host::MaterialRef& material) {
    if (host::GameObject* cap = Of(button))
        if (auto* r = cap->GetComponent<host::MeshRenderer>()) r->SetSharedMaterial(material);
}

}  // namespace PushButtonCap
