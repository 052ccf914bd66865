#include "game/player/PoolHolder.h"
