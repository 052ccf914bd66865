// The base of the four part spawners: when a creator zone is paid up (its kind's creation event)
// the spawner places a new part from its template at its spawn point, unless a full line of that
// kind already waits. The data files name a kind's two fields after the kind ("headSpawnPoint",
// "head"), so each spawner's table names the shared members itself:
//
//   class ArmSpawnActor : public PartSpawnActor {
//   public:
//       ArmSpawnActor();  // PartSpawnActor(kArm), kArm in the .cpp
//       MECH_FIELDS(ArmSpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "armSpawnPoint"), ...)
//   };
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/Actor.h"
#include "game/common/NamedField.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/scene/Asset.h"

class PartSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    using Line = Game::Managers::ProductionLineManager;

    // What differs between the kinds.
    struct Kind {
        // The creation event the spawner answers.
        std::string_view createEvent;
        // The kind's list of waiting parts (none placed while it is full).
        Line::ObjectList Line::*parts;
        // The spawner appends the new part to `parts` and counts it here; none: the part joins
        // the list itself when it begins, and goes with the level.
        int32_t Line::*count;
        // The new part's rotation.
        host::Quat rotation;
    };

    host::Ref<host::GameObject> spawnPoint;
    host::TemplateRef part;

    // Bus handler of the kind's creation event; the argument (the paid zone) is not read.
    void OnCreate(const host::Args& args);

    MECH_FIELDS(PartSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    explicit PartSpawnActor(const Kind& kind) : kind_(kind) {}
    void MB_Listen(bool status) override;

private:
    const Kind& kind_;
};
