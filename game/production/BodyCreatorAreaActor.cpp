#include "game/production/BodyCreatorAreaActor.h"
