/*
 * Each tick tries the merge first and then moves the part along its queue. The merge needs two
 * flags: readytoheadmerge, set by Queue after the wait at slot 0, and the head's own headReady
 * flag.
 */
#include "game/production/LinePartActor.h"

#include "game/production/HeadActor.h"
#include "game/production/LinePart.h"

using Game::Managers::ProductionLineManager;

void LinePartActor::MB_Tick() {
    ProductionLineManager* line = Manager().Get();
    if (!line) return;
    ProductionLineManager::ObjectList& heads = line->*kind_.headsBefore;
    ProductionLineManager::ObjectList& parts = line->*kind_.parts;
    if (!heads.empty() && !parts.empty() && HasRoom(*line)) {
        if (HeadActor* fitted = LinePart::FirstHead(heads)) {
            head = fitted->gameObjectRef();
            model = Model(*fitted);
            // Merge sets merged at once, so later ticks during the half-second flight don't start
            // another.
            if (readytoheadmerge && fitted->*kind_.headReady && !merged)
                LinePart::Merge(*this, *fitted, model, kind_);
        }
    }
    if (!ProductionLineManager::Front(parts)) return;
    LinePart::Queue(*this, ProductionLineManager::IndexOf(parts, gameObject()), line->*kind_.slots,
                    kind_.settleBySliding);
}
