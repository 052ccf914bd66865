#include "game/robots/GymHolder.h"
