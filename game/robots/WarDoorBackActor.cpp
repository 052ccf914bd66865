/*
 * Slides the two leaves when the player enters and sends them to the positions recorded at begin
 * when the player leaves. The leaves are looked up through the parent on each event and not
 * stored, so one that is missing is skipped while the other still moves.
 */
#include "game/robots/WarDoorBackActor.h"

#include "host/physics/Collider.h"
#include "host/tween/Tween.h"

host::GameObject* WarDoorBackActor::Leaf(int index) const {
    const host::Transform* parent = transform().parent();
    // With two children, indexes 0 and 1 give a leaf and 2 gives null, as does an object without a
    // parent.
    const host::Transform* leaf = parent && parent->childCount() > index ? parent->GetChild(index) : nullptr;
    return leaf ? &leaf->gameObject() : nullptr;
}

// Recorded once, so later movement of the leaves does not change the targets OnZoneExit uses.
void WarDoorBackActor::MB_Begin() {
    if (host::GameObject* left = Leaf(0)) doorLeft = left->transform().position();
    if (host::GameObject* right = Leaf(1)) doorRight = right->transform().position();
}

void WarDoorBackActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player") || isBusy) return;
    // The open x is local, its height and depth are the leaf's world ones, as the door was made.
    if (host::GameObject* left = Leaf(0)) {
        const host::Vec3 p = left->transform().position();
        host::Tween::LocalMove(*left, {20, p.y, p.z}, 1);
    }
    if (host::GameObject* right = Leaf(1)) {
        const host::Vec3 p = right->transform().position();
        host::Tween::LocalMove(*right, {70, p.y, p.z}, 1);
    }
}

void WarDoorBackActor::OnZoneExit(host::Collider& other) {
    // Unlike entry, leaving does not look at isBusy, so the leaves are sent back even if the entry
    // was ignored.
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    if (host::GameObject* left = Leaf(0)) host::Tween::LocalMove(*left, doorLeft, 1);
    if (host::GameObject* right = Leaf(1)) host::Tween::LocalMove(*right, doorRight, 1);
}
