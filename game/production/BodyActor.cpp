/*
 * Fits LinePartActor to bodies, the stage before arms. Its table pairs HeadList with HeadBodyList,
 * and ArmActor's table takes up from HeadBodyList and the iambody flag, so the two tables must
 * stay in step.
 */
#include "game/production/BodyActor.h"

#include "game/production/HeadActor.h"
#include "game/production/LinePart.h"

using Game::Managers::ProductionLineManager;

namespace {
const LinePart::Kind kBody{{-0.51f, 13.128f, 51.705f},
                           &HeadActor::iamhead,
                           &HeadActor::iambody,
                           {0, -3, -2},
                           &ProductionLineManager::HeadList,
                           &ProductionLineManager::HeadBodyList,
                           &ProductionLineManager::BodyList,
                           false,
                           true,
                           &HeadActor::readytobodymerge,
                           &ProductionLineManager::BodyPosList,
                           true};
}  // namespace

BodyActor::BodyActor() : LinePartActor(kBody) {}

host::GameObject* BodyActor::Model(const HeadActor& head) const {
    return HeadActor::InnerModel(head.gameObject(), {0, 0});
}

// Clears both merge flags, so a body begins unmerged whatever the fields held before.
void BodyActor::MB_Begin() {
    readytoheadmerge = false;
    merged = false;
}
