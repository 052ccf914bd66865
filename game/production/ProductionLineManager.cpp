#include "game/production/ProductionLineManager.h"
