#pragma once
#include <vector>
#include "game/robots/Robot.h"
