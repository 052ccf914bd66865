#include "game/production/PlayerStackingActor.h"
