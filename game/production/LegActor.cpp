/*
 * Each tick a loose leg first looks for a chance to merge onto the front head, then takes its
 * queue step through LinePart.
 */
#include "game/production/LegActor.h"

#include "game/production/HeadActor.h"
#include "game/production/LinePart.h"

using Game::Managers::ProductionLineManager;

namespace {
const LinePart::Kind kLeg{{-0.24f, 9.41f, 14.69f},
                        &HeadActor::iamarm,
                        &HeadActor::iamleg,
                        {0, -6, -2},
                        &ProductionLineManager::HeadBodyArmList,
                        &ProductionLineManager::HeadBodyArmLegList,
                        &ProductionLineManager::LegList,
                        true,
                        false};
}  // namespace

void LegActor::MB_Tick() {
    ProductionLineManager* line = Manager().Get();
    if (!line) return;
    // Heads waiting for the gym and finished heads count together against the limit, so legs hold
    // off while it is reached.
    if (!line->HeadBodyArmList.empty() && !line->LegList.empty() &&
        HeadActor::GymWaiting() + line->HeadFinishList.size() < HeadActor::GymWaitingLimit()) {
        if (HeadActor* fitted = LinePart::FirstHead(line->HeadBodyArmList)) {
            head = fitted->gameObjectRef();
            leg = HeadActor::InnerModel(fitted->gameObject(), {0, 0, 0, 0});
            // The merged flag keeps the move from starting again on later ticks; during the flight
            // Queue returns at once, as ready is set.
            if (readytoheadmerge && fitted->readytolegmerge && !merged) LinePart::Merge(*this, *fitted, leg, kLeg);
        }
    }
    if (!ProductionLineManager::Front(line->LegList)) return;
    LinePart::Queue(*this, ProductionLineManager::IndexOf(line->LegList, gameObject()), line->LegPosList, false);
}
