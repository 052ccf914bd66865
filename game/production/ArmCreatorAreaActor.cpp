#include "game/production/ArmCreatorAreaActor.h"
