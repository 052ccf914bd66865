// The helper worker, bought and levelled at the helper zone: it walks the level's row of creator
// zones paying the player's cash into them, presses the station buttons when robots wait, and
// rests when there is nothing to do. Its object is tagged "Helper" and carries a rigid body, a
// trigger collider, a path-following agent and its destination setter; the level's pathPosList,
// pathIndex and its three buttons are read through the current level.
#pragma once

#include <cstdint>
#include <vector>

#include "game/common/HelperLevel.h"
#include "game/common/HelperWorker.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/gfx/ParticleSystem.h"
#include "host/nav/AIDestinationSetter.h"
#include "host/nav/AIPath.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/Asset.h"

class HelperSpecial : public host::Component, public HelperWorker {
public:
    HelperLevel helperLevel = HelperLevel::Disabled;
    // The helper's model for each level.
    host::Ref<host::GameObject> level1;
    host::Ref<host::GameObject> level2;
    host::Ref<host::GameObject> level3;
    // Bought: the think countdown may run.
    bool active = false;
    bool canThink = false;
    // A creator-zone payment step is under way.
    bool isBusy = false;
    // Completed passes along the creator-zone path since the last button trip.
    int32_t creation = 0;
    // 100 x the distance moved in the last physics step.
    float speed = 0;
    host::Vec3 oldPosition{};
    // The countdown's start value (it falls by 5 per second), and the running countdown.
    float thinkTime = 0;
    float thinkTimer = 0;
    host::Ref<host::AIDestinationSetter> destinationSetter;
    host::Ref<host::AIPath> pathAgent;
    // What the creator zone last paid still asks for after that payment.
    int32_t currentAmount = 0;
    // The rest point; detached from its parent at begin.
    host::Ref<host::GameObject> firstPos;
    // Lean animation on.
    bool rotCheck = false;
    host::Ref<host::Rigidbody> rb;
    // The cash bundle that flies from the helper into a creator zone.
    host::TemplateRef cash;
    host::Ref<host::ParticleSystem> levelUpParticle;

    MECH_FIELDS(HelperSpecial, host::Component, MECH_FIELD(helperLevel), MECH_FIELD(level1),
                MECH_FIELD(level2), MECH_FIELD(level3), MECH_FIELD(active), MECH_FIELD(canThink),
                MECH_FIELD(isBusy), MECH_FIELD(creation), MECH_FIELD(speed), MECH_FIELD(oldPosition),
                MECH_FIELD(thinkTime), MECH_FIELD(thinkTimer), MECH_FIELD(destinationSetter),
                MECH_FIELD(pathAgent), MECH_FIELD(currentAmount), MECH_FIELD(firstPos), MECH_FIELD(rotCheck),
                MECH_FIELD(rb), MECH_FIELD(cash), MECH_FIELD(levelUpParticle))

    // The agent's top speed at each bought level.
    static constexpr float kLevel1Speed = 10, kLevel2Speed = 18, kLevel3Speed = 25;
    // The lean's arc on the model's X axis, in degrees.
    static constexpr float kLeanMin = -20, kLeanMax = 5;

    void OnBegin() override;
    void OnTick() override;
    void OnFixedTick() override;
    void OnZoneStay(host::Collider& other) override;
    // The rest point left its parent at begin, so it would outlive the level: it goes with the
    // helper.
    void OnDestroyed() override;

    // 0 not bought, 1 to 3 the bought levels: model, speed and state; any value plays the
    // level-up particles.
    void SetLevel(int level);
    // Picks the next destination: the rest point, a station button or the next creator stop.
    void Think();
    void ThinkIfWorking() override;
    // Walks to the creator stop pathPosList[pathIndex].
    void Creation();
    // The angle clamped to the arc from min to max, all in degrees on the 0-360 circle.
    static float ClampAngle(float angle, float min, float max);

private:
    // The rest point as detached at begin.
    host::Ref<host::GameObject> detachedRest_;
    // Standing at the target it walks to (a target set this frame is not reached yet).
    bool Arrived() const;
    void GoTo(const host::Ref<host::GameObject>& where);
    // Pays one unit into a creator zone when everything allows it; Zone is the zone's class.
    template <class Zone>
    void Pay(host::GameObject& zoneObject, const std::vector<host::Ref<host::GameObject>>& parts);
    // Grows the new model from nothing once the old one has shrunk away.
    void SwapModel(const host::Ref<host::GameObject>& from, const host::Ref<host::GameObject>& to);
    void Lean(float dt);
};
