/*
 * Moves a loose body along its queue and starts its merge with the first head. Each tick first
 * looks for a head to fit, then updates the body's place in the queue.
 */
#include "game/production/BodyActor.h"

#include "game/production/HeadActor.h"
#include "game/production/LinePart.h"

using Game::Managers::ProductionLineManager;

namespace {
// Tells the shared merge code which flags and lists a body concerns: iamhead with HeadList,
// iambody with HeadBodyList. The initializers are positional, so their order must follow
// LinePart::Kind.
const LinePart::Kind kBody{{-0.51f, 13.128f, 51.705f},
                        &HeadActor::iamhead,
                        &HeadActor::iambody,
                        {0, -3, -2},
                        &ProductionLineManager::HeadList,
                        &ProductionLineManager::HeadBodyList,
                        &ProductionLineManager::BodyList,
                        false,
                        true};
}  // namespace

void BodyActor::MB_Begin() {
    readytoheadmerge = false;
    merged = false;
}

void BodyActor::MB_Tick() {
    ProductionLineManager* line = Manager().Get();
    if (!line) return;
    if (!line->HeadList.empty() && !line->BodyList.empty()) {
        if (HeadActor* fitted = LinePart::FirstHead(line->HeadList)) {
            head = fitted->gameObjectRef();
            body = HeadActor::InnerModel(fitted->gameObject(), {0, 0});
            // Both sides must be waiting: this body by readytoheadmerge, the head by
            // readytobodymerge. The merged flag keeps a body from starting a second merge.
            if (readytoheadmerge && fitted->readytobodymerge && !merged) LinePart::Merge(*this, *fitted, body, kBody);
        }
    }
    if (!ProductionLineManager::Front(line->BodyList)) return;
    LinePart::Queue(*this, ProductionLineManager::IndexOf(line->BodyList, gameObject()), line->BodyPosList, true);
}
