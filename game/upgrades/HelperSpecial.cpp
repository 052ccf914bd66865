#include "game/upgrades/HelperSpecial.h"
