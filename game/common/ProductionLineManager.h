// The shared state of the assembly line: the loose parts waiting at their queues, the heads at
// each assembly stage, and the slot markers the level places. The part-creation events and
// "OnRobotCreate" travel on its bus.
//
// The lists hold references that can outlive their objects: whoever reads a list's first entry
// goes through Front, which drops the dead entries first.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace Game::Managers {

class ProductionLineManager : public Vantoro::ManagerFramework::Manager<ProductionLineManager> {
public:
    using ObjectList = std::vector<host::Ref<host::GameObject>>;

    // A line holds five parts: while a kind's list (loose parts, or heads at a stage) holds this
    // many, its zone takes no cash and shows its price white, its spawner places none, and the
    // heads before it wait.
    static constexpr size_t kFullLine = 5;

    ObjectList HeadList;
    ObjectList HeadBodyList;
    ObjectList HeadBodyArmList;
    ObjectList HeadBodyArmLegList;
    ObjectList HeadFinishList;  // dead entries are dropped every frame
    ObjectList HeadLocationList;
    ObjectList BodyLocationList;
    ObjectList ArmLocationList;
    ObjectList LegLocationList;
    ObjectList BodyMontajPos;
    ObjectList ArmMontajPos;
    ObjectList LegMontajPos;
    ObjectList ArmorPoints;
    ObjectList BodyList;
    int32_t bodyListIndex = 0;
    ObjectList ArmList;
    int32_t armListIndex = 0;
    ObjectList LegList;
    int32_t legListIndex = 0;
    ObjectList BodyPosList;
    ObjectList ArmPosList;
    ObjectList LegPosList;
    int32_t creationLimit = 0;

    // The tween room the line needs: it starts fresh move tweens on every frame while it waits.
    static constexpr int kTweenCapacity = 50000;
    static constexpr int kSequenceCapacity = 5000;

    // The first entry of a list, for code that acts on it: when that entry's object is gone the
    // list drops every dead entry first. None when no live entry is left.
    static host::GameObject* Front(ObjectList& list);
    // Where an object stands in a list: its index among entries 0 to 5, or -1.
    static int IndexOf(const ObjectList& list, const host::GameObject& object);
    // Removes the first entry that refers to the object.
    static void Remove(ObjectList& list, const host::GameObject& object);
    // Slot i of a slot list, or none when the list is shorter or that marker is gone.
    static host::GameObject* Slot(const ObjectList& list, size_t i);

    MECH_FIELDS(ProductionLineManager, Vantoro::ManagerFramework::Manager<ProductionLineManager>,
                MECH_FIELD(HeadList), MECH_FIELD(HeadBodyList), MECH_FIELD(HeadBodyArmList),
                MECH_FIELD(HeadBodyArmLegList), MECH_FIELD(HeadFinishList), MECH_FIELD(HeadLocationList),
                MECH_FIELD(BodyLocationList), MECH_FIELD(ArmLocationList), MECH_FIELD(LegLocationList),
                MECH_FIELD(BodyMontajPos), MECH_FIELD(ArmMontajPos), MECH_FIELD(LegMontajPos),
                MECH_FIELD(ArmorPoints), MECH_FIELD(BodyList), MECH_FIELD(bodyListIndex), MECH_FIELD(ArmList),
                MECH_FIELD(armListIndex), MECH_FIELD(LegList), MECH_FIELD(legListIndex),
                MECH_FIELD(BodyPosList), MECH_FIELD(ArmPosList), MECH_FIELD(LegPosList),
                MECH_FIELD(creationLimit))

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    // Drops destroyed slot markers from a slot list holding more than `threshold` entries.
    static void PruneOver(ObjectList& list, size_t threshold);
};

}  // namespace Game::Managers
