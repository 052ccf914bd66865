#include "game/robots/LimitManager.h"
