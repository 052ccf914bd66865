/*
 * Keeps this position's entry in TrainingPosList in step with isEmpty by comparing the two on each
 * tick, while the trigger events change the list at once for the player. New entries go to the
 * end; TrainingManager's own tick then puts the list in order by nameNumber.
 */
#include "game/robots/TrainingPosActor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/robots/QueueSpot.h"
#include "host/physics/Collider.h"

using Game::Managers::TrainingManager;

namespace {
// "ShootSpot_" is ten characters, so "ShootSpot_12" leaves "12" to parse.
constexpr size_t kPrefixLength = 10;

std::vector<host::Ref<host::GameObject>>* FreeList() {
    TrainingManager* training = TrainingManager::Instance.Get();
    return training ? &training->TrainingPosList : nullptr;
}
}  // namespace

void TrainingPosActor::MB_Init() {
    isEmpty = true;
}

void TrainingPosActor::MB_Begin() {
    if (auto* list = FreeList()) list->push_back(gameObject().ref());
    const std::string& name = gameObject().name();
    // Ten characters or fewer would leave nothing to parse, so such a name throws.
    if (name.size() <= kPrefixLength)
        throw std::runtime_error("shooting position name \"" + name + "\" has no number after its prefix");
    nameNumber = QueueSpot::ParseNumber(std::string_view(name).substr(kPrefixLength));
}

void TrainingPosActor::MB_Tick() {
    auto* list = FreeList();
    if (!list) return;
    const host::Ref<host::GameObject> self = gameObject().ref();
    // One search serves both cases below. They need opposite values of isEmpty, so the push_back
    // that may invalidate the iterator is never followed by the erase.
    auto at = std::find(list->begin(), list->end(), self);
    if (isEmpty && at == list->end()) list->push_back(self);
    if (!isEmpty && at != list->end()) list->erase(at);
}

void TrainingPosActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    auto* list = FreeList();
    if (!list) return;
    auto at = std::find(list->begin(), list->end(), gameObject().ref());
    if (at != list->end()) list->erase(at);
}

void TrainingPosActor::OnZoneExit(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player")) return;
    auto* list = FreeList();
    if (!list) return;
    // MB_Tick may have put the position back while the player was still inside, so the search
    // avoids a second entry.
    if (std::find(list->begin(), list->end(), gameObject().ref()) == list->end())
        list->push_back(gameObject().ref());
}
