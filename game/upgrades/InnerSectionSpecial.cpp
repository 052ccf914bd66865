#include "game/upgrades/InnerSectionSpecial.h"
