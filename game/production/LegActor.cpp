/*
 * Gives the shared line part code what is particular to legs: the merge point, the head flags and
 * lists the merge switches, and a room test against the gym's waiting list.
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
                          false,
                          &HeadActor::readytolegmerge,
                          &ProductionLineManager::LegPosList,
                          false};
}  // namespace

LegActor::LegActor() : LinePartActor(kLeg) {}

host::GameObject* LegActor::Model(const HeadActor& head) const {
    return HeadActor::InnerModel(head.gameObject(), {0, 0, 0, 0});
}

bool LegActor::HasRoom(const ProductionLineManager& line) const {
    // Finished heads count as if they were already waiting: with a limit of 5, 3 waiting and 1
    // finished make 4, so one more merge may start.
    return HeadActor::GymWaiting() + line.HeadFinishList.size() < HeadActor::GymWaitingLimit();
}
