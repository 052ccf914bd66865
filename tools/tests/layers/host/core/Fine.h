// Fine: the engine including itself.
#pragma once
#include <vector>
#include "host/core/Math.h"
