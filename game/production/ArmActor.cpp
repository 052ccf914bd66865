/*
 * Fits the shared loose-part behaviour of LinePartActor to arms: a constant table names the head
 * flags and line lists involved, while two overrides pick the model on the head and limit the
 * merging.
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
                          false,
                          &HeadActor::readytoarmmerge,
                          &ProductionLineManager::ArmPosList,
                          false};
}  // namespace

ArmActor::ArmActor() : LinePartActor(kArm) {}

host::GameObject* ArmActor::Model(const HeadActor& head) const {
    return HeadActor::InnerModel(head.gameObject(), {0, 0, 1});
}

// Counts heads that already carry arms, not loose arms: four leave room for another, five do not.
bool ArmActor::HasRoom(const ProductionLineManager& line) const {
    return line.HeadBodyArmList.size() < ProductionLineManager::kFullLine;
}
