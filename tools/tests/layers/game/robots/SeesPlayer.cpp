// Planted: a later subsystem that includes earlier ones, which is fine.
#include "game/common/Shared.h"
#include "game/player/UsesSdl.h"
