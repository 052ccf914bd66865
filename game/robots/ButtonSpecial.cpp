#include "game/robots/ButtonSpecial.h"
