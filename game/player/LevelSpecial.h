// A level's composition, on the level template's root: its stations, zones, buttons, path
// graph and tutorial markers, and its tutorial state. When the level begins it makes itself the
// current level, raises the player's cash to the level's starting cash (at least 500), stops
// every running tween (pending waits of the previous level included), resets the managers'
// per-level state, opens the first tutorial's head zone and puts the player at playerStart.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"
#include "host/nav/PathGraph.h"

class ArmCreatorAreaActor;
class AttackFieldHolder;
class BodyCreatorAreaActor;
class ButtonSpecial;
class GymHolder;
class HeadCreatorAreaActor;
class HelperSpecial;
class InnerSectionSpecial;
class LegCreatorAreaActor;
class PolygonHolder;
class PoolHolder;

class LevelSpecial : public host::Component {
public:
    static constexpr int32_t kMinimumCash = 500;

    // Way points of the helper worker's walk, and its next one.
    std::vector<host::Ref<host::GameObject>> pathPosList;
    int32_t pathIndex = 0;
    // The gym, polygon and war station buttons, as walk and camera targets.
    host::Ref<host::GameObject> trainButton;
    host::Ref<host::GameObject> shootButton;
    host::Ref<host::GameObject> attackButton;
    host::Ref<HelperSpecial> helper;
    host::Ref<PoolHolder> poolHolder;
    host::Ref<GymHolder> gymHolder;
    host::Ref<PolygonHolder> polygonHolder;
    host::Ref<AttackFieldHolder> attackFieldHolder;
    // The three upgrade zones, as camera targets.
    host::Ref<host::GameObject> gymUpgradeZone;
    host::Ref<host::GameObject> polygonUpgradeZone;
    host::Ref<host::GameObject> attackFieldUpgradeZone;
    // Re-scanned after upgrades change the walkable area and when play starts.
    host::Ref<host::PathGraph> pathfinding;
    // This level is the first tutorial.
    bool tutorialLevel = false;
    // Parts made of each kind during the tutorial.
    int32_t creationHead = 0;
    int32_t creationBody = 0;
    int32_t creationArm = 0;
    int32_t creationLeg = 0;
    // In the tutorial, the war door lets robots through only once this is set.
    bool canPass = false;
    host::Ref<host::GameObject> tutorialArrowHeadCreator;
    host::Ref<host::GameObject> tutorialArrowBodyCreator;
    host::Ref<host::GameObject> tutorialArrowHandCreator;
    host::Ref<host::GameObject> tutorialArrowLegCreator;
    host::Ref<host::GameObject> tutorialArrowGymButton;
    host::Ref<host::GameObject> tutorialArrowPolygonButton;
    host::Ref<host::GameObject> tutorialArrowActionButton;
    host::Ref<host::GameObject> tutorialArrowGoToAction;
    host::Ref<HeadCreatorAreaActor> headCreatorZone;
    host::Ref<BodyCreatorAreaActor> bodyCreatorZone;
    host::Ref<ArmCreatorAreaActor> armCreateZone;
    host::Ref<LegCreatorAreaActor> legCreatorZone;
    host::Ref<ButtonSpecial> gymButton;
    host::Ref<ButtonSpecial> polygonButton;
    host::Ref<ButtonSpecial> actionButton;
    // This level is the second tutorial (upgrades).
    bool tutorialLevel2 = false;
    host::Ref<host::GameObject> arrowGymZone;
    host::Ref<host::GameObject> arrowPolygonZone;
    host::Ref<host::GameObject> arrowAttackZone;
    host::Ref<host::GameObject> arrowHelperZone;
    // The level's inner section (two sizes).
    host::Ref<InnerSectionSpecial> innerSection;
    // Where the player stands (position and facing) when the level begins; the player keeps
    // its place when unset.
    host::Ref<host::GameObject> playerStart;

    // Stops every running tween as soon as the level is built: the previous level's tweens and
    // waits go, while those started for this level before its first frame (the menu's camera
    // colour on "InitLevel") run on.
    void OnInit() override;
    void OnBegin() override;
    // Development key C: clears the robot queues and lets the spots refill them.
    void OnTick() override;

    // The level asset's starting cash, or 500 without a game level.
    static int32_t StartingCash();
    // Puts the player at playerStart, at rest.
    void PlacePlayer() const;
    // The second tutorial keeps the helper and its pad (the first child of the helper's parent)
    // hidden until its tour pops them in; built again once the tour was shown, it shows them.
    void ShowHelper() const;

    // The field table, defined with the source. The classes of later subsystems referred to above
    // are only declared, here and there: their fields are read by class name (MECH_REF_FIELD).
    using FieldOwner = LevelSpecial;
    static const host::FieldTable& Fields();
};
