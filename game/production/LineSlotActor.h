// The base of the line's slot markers: a marker on an empty object of the level joins its list of
// ProductionLineManager when it begins, so the i-th marker to begin is slot i of that list.
//
//   class ArmPosActor : public LineSlotActor {
//   public:
//       ArmPosActor() : LineSlotActor(&ProductionLineManager::ArmPosList) {}
//       MECH_FIELDS(ArmPosActor, LineSlotActor)
//   };
#pragma once

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"

class LineSlotActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    using Line = Game::Managers::ProductionLineManager;

    MECH_FIELDS(LineSlotActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    explicit LineSlotActor(Line::ObjectList Line::*slots) : slots_(slots) {}

    void MB_Begin() override {
        if (Line* line = Line::Instance.Get()) (line->*slots_).push_back(gameObjectRef());
    }

private:
    Line::ObjectList Line::*slots_;
};

// A slot marker of a head queue, with the flag its data carries.
class HeadQueueSlotActor : public LineSlotActor {
public:
    bool isEmpty = true;

    MECH_FIELDS(HeadQueueSlotActor, LineSlotActor, MECH_FIELD(isEmpty))

protected:
    using LineSlotActor::LineSlotActor;
};
