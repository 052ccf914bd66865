#include "game/robots/PolygonHolder.h"
