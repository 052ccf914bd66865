#pragma once
// Bullet in a source file stays inside the engine.
#include "host/core/Fine.h"
