/*
 * Sizes the tween pools at the start, then each tick prunes the marker lists and the finished
 * heads. The static helpers let other code read and edit the part lists without tripping over dead
 * references.
 */
#include "game/common/ProductionLineManager.h"

#include <algorithm>

#include "host/tween/Tweens.h"

namespace Game::Managers {

void ProductionLineManager::MB_Begin() {
    host::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
}

void ProductionLineManager::MB_Tick() {
    // A list within its threshold keeps its dead entries, so the remaining markers keep their
    // indices and Slot returns null for a gone one.
    PruneOver(HeadLocationList, 5);
    PruneOver(BodyLocationList, 5);
    PruneOver(ArmLocationList, 5);
    PruneOver(LegLocationList, 5);
    PruneOver(BodyPosList, 5);
    PruneOver(LegPosList, 5);
    PruneOver(ArmPosList, 5);
    PruneOver(ArmorPoints, 4);
    PruneOver(BodyMontajPos, 1);
    PruneOver(LegMontajPos, 1);
    PruneOver(ArmMontajPos, 1);
    // Heads on their way to the armor station go with their level; a dead one would keep
    // counting against the gym's room (the leg merge) for good.
    host::Prune(HeadFinishList);
}

void ProductionLineManager::PruneOver(ObjectList& list, size_t threshold) {
    if (list.size() > threshold) host::Prune(list);
}

host::GameObject* ProductionLineManager::Front(ObjectList& list) {
    if (list.empty()) return nullptr;
    // A live first entry returns at once, so dead entries further back stay in the list.
    if (host::GameObject* first = list.front().Get()) return first;
    host::Prune(list);
    return list.empty() ? nullptr : list.front().Get();
}

int ProductionLineManager::IndexOf(const ObjectList& list, const host::GameObject& object) {
    // The search stops after six entries: an object at index 6 gives -1, as if absent.
    const size_t n = std::min<size_t>(list.size(), 6);
    for (size_t i = 0; i < n; ++i)
        if (list[i] == &object) return static_cast<int>(i);
    return -1;
}

void ProductionLineManager::Remove(ObjectList& list, const host::GameObject& object) {
    const auto it = std::find(list.begin(), list.end(), host::Ref<host::GameObject>(object.ref()));
    // An absent object leaves the list as it was.
    if (it != list.end()) list.erase(it);
}

host::GameObject* ProductionLineManager::Slot(const ObjectList& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace Game::Managers
