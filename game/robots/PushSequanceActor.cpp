/*
 * Carries a finished head along the armor points and replaces it with a request for a new robot.
 * The movement and the removal are not linked: the tweens run by themselves while a separate timer
 * ends the head after 1.5 s, so the two durations have to be changed together.
 */
#include "game/robots/PushSequanceActor.h"

#include <algorithm>

#include "game/common/CustomManagerEvents.h"
#include "game/common/TimeManager.h"
#include "host/physics/Collider.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"

using Game::Managers::ProductionLineManager;
using Game::Managers::TimeManager;

void PushSequanceActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Head")) return;
    host::GameObject& carrier = other.gameObject();
    const host::Quat zone = transform().rotation();
    host::Tween::Rotate(carrier, {zone.x, 180, zone.z}, 0.2f);
    if (const ProductionLineManager* line = ProductionLineManager::Instance.Get()) {
        host::Sequence sequence = host::Sequence::Create();
        // Point 0 is left out. Points 1 to 3 at 0.5 s each fill the 1.5 s of the timer below;
        // missing points shorten the way but not the wait.
        for (size_t i = 1; i <= 3 && i < line->ArmorPoints.size(); ++i)
            if (const host::GameObject* point = line->ArmorPoints[i].Get())
                sequence.Append(host::Tween::Move(carrier, point->transform().position(), 0.5f));
    }
    otherObj = carrier.ref();
    // The timer keeps its own reference, because otherObj is overwritten when another head enters
    // before the 1.5 s are over.
    const host::Ref<host::GameObject> head = carrier.ref();
    TimeManager::After(*this, 1.5f, [this, head] {
        if (ProductionLineManager* line = ProductionLineManager::Instance.Get()) {
            // Taken off the list before it is destroyed, so the list keeps no reference to a dead
            // head.
            auto& finished = line->HeadFinishList;
            finished.erase(std::remove(finished.begin(), finished.end(), head), finished.end());
        }
        Destroy(head);
        Push(CustomManagerEvents::OnRobotCreate);
    });
}
