// The two kinds of enemy soldier: the infantry soldier and the heavy soldier with his minigun.
#pragma once

#include <cstdint>

enum class HumanType : int32_t { Infantry = 0, Heavy = 1 };
