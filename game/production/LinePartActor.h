// The base of the loose bodies, arms and legs on the line: spawned into their kind's list, they
// slide along their queue slots, settle at slot 0 and wait; when the head first in the kind's
// head list waits at the montage point the part flies onto it and turns into the head's inner
// model (LinePart). A kind gives its LinePart::Kind, the inner model it turns into and, where the
// line must have room first, that test. The model's field is named after the kind:
//
//   class ArmActor : public LinePartActor {
//   public:
//       ArmActor() : LinePartActor(kArm) {}
//       MECH_FIELDS(ArmActor, LinePartActor, MECH_FIELD(head), MECH_FIELD_NAMED(model, "arm"))
//   protected:
//       host::GameObject* Model(const HeadActor& head) const override;
//       bool HasRoom(const ProductionLineManager& line) const override;
//   };
#pragma once

#include "framework/Actor.h"
#include "game/common/NamedField.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/GameObject.h"

class HeadActor;
namespace LinePart {
struct Kind;
}

class LinePartActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // Waits at slot 0 for its head.
    bool readytoheadmerge = false;
    // Its merge move has started.
    bool merged = false;
    // Has settled at slot 0.
    bool ready = false;
    // The head being fitted.
    host::Ref<host::GameObject> head;
    // The head's inner model that this part turns into.
    host::Ref<host::GameObject> model;

    MECH_FIELDS(LinePartActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(readytoheadmerge), MECH_FIELD(merged), MECH_FIELD(ready))

protected:
    explicit LinePartActor(const LinePart::Kind& kind) : kind_(kind) {}

    // The inner model of the head that this part turns into (none when missing).
    virtual host::GameObject* Model(const HeadActor& head) const = 0;
    // Whether the line has room for the merge beyond a waiting head and part.
    virtual bool HasRoom(const Game::Managers::ProductionLineManager&) const { return true; }

    void MB_Tick() override;

private:
    const LinePart::Kind& kind_;
};
