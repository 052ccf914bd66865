#include "game/production/HeadCreatorAreaActor.h"
