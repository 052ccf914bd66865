/*
 * Supplies the shared LinePart steps with the arm's own numbers, flags and lists. Each tick first
 * tries to merge the arm onto the head at the front of HeadBodyList, then moves it along its queue
 * slots.
 */
#include "game/production/ArmActor.h"

#include "game/production/HeadActor.h"
#include "game/production/LinePart.h"

using Game::Managers::ProductionLineManager;

namespace {
const LinePart::Kind kArm{{-1.78f, 13.32f, 32.1f},
                        &HeadActor::iambody,
                        &HeadActor::iamarm,
                        {0, -4, -2},
                        &ProductionLineManager::HeadBodyList,
                        &ProductionLineManager::HeadBodyArmList,
                        &ProductionLineManager::ArmList,
                        false,
                        false};
}  // namespace

void ArmActor::MB_Tick() {
    ProductionLineManager* line = Manager().Get();
    if (!line) return;
    // With four entries in HeadBodyArmList a merge may still start; with five it waits.
    if (!line->HeadBodyList.empty() && !line->ArmList.empty() && line->HeadBodyArmList.size() <= 4) {
        if (HeadActor* fitted = LinePart::FirstHead(line->HeadBodyList)) {
            head = fitted->gameObjectRef();
            arm = HeadActor::InnerModel(fitted->gameObject(), {0, 0, 1});
            // Checking merged keeps a later tick from starting the move twice.
            if (readytoheadmerge && fitted->readytoarmmerge && !merged) LinePart::Merge(*this, *fitted, arm, kArm);
        }
    }
    if (!ProductionLineManager::Front(line->ArmList)) return;
    LinePart::Queue(*this, ProductionLineManager::IndexOf(line->ArmList, gameObject()), line->ArmPosList, false);
}
