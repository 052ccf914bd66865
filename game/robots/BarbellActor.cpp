#include "game/robots/BarbellActor.h"
