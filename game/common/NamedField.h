// A field of a base class declared in a derived class's table under the name its data files
// give it there, so kinds that share code keep their own field names ("headSpawnPoint",
// "armSpawnPoint"):
//
//   MECH_FIELDS(ArmSpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "armSpawnPoint"))
#pragma once

#include "host/core/Field.h"

#define MECH_FIELD_NAMED(member, name) ::host::MakeField<FieldOwner, &FieldOwner::member>(name)
