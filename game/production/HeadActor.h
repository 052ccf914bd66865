// A robot is assembled on its head. The head queues at the head slots, flies through the fixed
// pre-montage point to the body montage point and takes the first waiting body, queues again and
// takes arms at the arm montage point, then legs, and finally leaves for the finish slots and the
// armor station while the gym's waiting list has room. The body, arm and leg models are built
// into the head, inactive, at child paths 0/0, 0/0/1 and 0/0/0/0; a merge shows them. The
// head's own collider bears the tag "Head", and the head opens the doors it touches.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/EnumNames.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/physics/Collider.h"
#include "host/tween/Sequence.h"

class HeadActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // The three montage steps, in their order; the head tracks its progress with the stage flags.
    enum class MontajeState : int32_t { BodyMontage = 0, ArmMontage = 1, LegMontage = 2 };
    MECH_NESTED_ENUM_NAMES(MontajeState, BodyMontage, ArmMontage, LegMontage)

    // The fixed point the head passes on its way from the head queue to the body montage point.
    static constexpr host::Vec3 kPreMontagePoint{-0.52f, 15.87f, 54.944f};
    // The first head in line flies to head slot 0 in this time before the body montage.
    static constexpr float kFirstApproachTime = 0.7f;
    // Holds no running sequence; kept for its name.
    host::Sequence moveSequence;
    // The approach move of the body, arm or leg stage has ended and its hold-back test passed.
    bool tween1 = false;
    bool tween2 = false;
    bool tween3 = false;
    // The head waits at the montage point for that part.
    bool readytobodymerge = false;
    bool readytoarmmerge = false;
    bool readytolegmerge = false;
    // Stage flags: a bare head, with a body, with arms, complete.
    bool iamhead = false;
    bool iambody = false;
    bool iamarm = false;
    bool iamleg = false;
    // Queue moves take moveTime x timemultiplier seconds.
    float moveTime = 1;
    float timemultiplier = 1;

    // The inner models a merge shows: body 0/0, arm 0/0/1, leg 0/0/0/0 (none when missing).
    static host::GameObject* InnerModel(const host::GameObject& head, std::initializer_list<int> path);

    // Robots waiting for the gym, and how many may wait: complete heads leave the line, and legs
    // are mounted, only while there is room.
    static size_t GymWaiting();
    static size_t GymWaitingLimit();

    void OnZoneStay(host::Collider& other) override;

    MECH_FIELDS(HeadActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(tween1), MECH_FIELD(tween2), MECH_FIELD(tween3), MECH_FIELD(readytobodymerge),
                MECH_FIELD(readytoarmmerge), MECH_FIELD(readytolegmerge), MECH_FIELD(iamhead),
                MECH_FIELD(iambody), MECH_FIELD(iamarm), MECH_FIELD(iamleg), MECH_FIELD(moveTime),
                MECH_FIELD(timemultiplier))

protected:
    void MB_Init() override;
    void MB_Tick() override;

private:
    using ObjectList = Game::Managers::ProductionLineManager::ObjectList;
    // One of the stage blocks 1 to 3: queue along `slots` in the order of `heads`; the first in
    // line makes its approach while a part of the next kind waits and `guard` is not set.
    void Stage(bool flag, ObjectList& heads, const ObjectList& nextParts, const ObjectList& slots, bool guard,
               const std::function<void()>& approach);
    // The approach moves and what follows their arrival.
    void ApproachBody();
    void ApproachArm();
    void ApproachLeg();
    // Stage 4: the complete head leaves the line.
    void Leave();
    float QueueTime() const { return moveTime * timemultiplier; }
    host::Tween MoveTo(const ObjectList& slots, size_t i, float duration);
};
