#include "game/battle/HumanManager.h"
