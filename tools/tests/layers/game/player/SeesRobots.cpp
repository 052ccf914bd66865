// Planted: a source of an earlier subsystem that includes a later one.
#include "game/common/Shared.h"
#include "game/robots/UsesRigidbody.h"
#include "game/GameComponents.h"
