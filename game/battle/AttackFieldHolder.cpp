#include "game/battle/AttackFieldHolder.h"
