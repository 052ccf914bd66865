#include "game/production/LegCreatorAreaActor.h"
