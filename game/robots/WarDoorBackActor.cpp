/*
 * Opens the leaves to the same x values as WarDoorActor, but closes them to the places recorded at
 * begin instead of that class's closed constants. The leaves are looked up anew for each use, and
 * a missing one is skipped while the other still moves.
 */
#include "game/robots/WarDoorBackActor.h"

#include "game/robots/WarDoorActor.h"
#include "host/physics/Collider.h"
#include "host/tween/Tween.h"

// Null when this object has no parent or the parent has too few children: index 1 needs at least
// two.
host::GameObject* WarDoorBackActor::Leaf(int index) const {
    const host::Transform* parent = transform().parent();
    const host::Transform* leaf = parent && parent->childCount() > index ? parent->GetChild(index) : nullptr;
    return leaf ? &leaf->gameObject() : nullptr;
}

// The leaves must stand closed when this runs, since whatever place they have now is where each
// exit sends them.
void WarDoorBackActor::MB_Begin() {
    if (host::GameObject* left = Leaf(0)) doorLeft = left->transform().localPosition();
    if (host::GameObject* right = Leaf(1)) doorRight = right->transform().localPosition();
}

void WarDoorBackActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player") || isBusy) return;
    // Open and closed places are both in the door's own space: only the leaves' x changes.
    if (host::GameObject* left = Leaf(0)) {
        const host::Vec3 p = left->transform().localPosition();
        host::Tween::LocalMove(*left, {WarDoorActor::kLeftOpen, p.y, p.z}, 1);
    }
    if (host::GameObject* right = Leaf(1)) {
        const host::Vec3 p = right->transform().localPosition();
        host::Tween::LocalMove(*right, {WarDoorActor::kRightOpen, p.y, p.z}, 1);
    }
}

// Unlike entry, leaving is not held back by isBusy, so open leaves are closed even if it was set
// meanwhile.
void WarDoorBackActor::OnZoneExit(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    if (host::GameObject* left = Leaf(0)) host::Tween::LocalMove(*left, doorLeft, 1);
    if (host::GameObject* right = Leaf(1)) host::Tween::LocalMove(*right, doorRight, 1);
}
