// The attack field's size, raised one step at a time by its upgrade zone.
#pragma once

#include <cstdint>

enum class AttackFieldLevel : int32_t { Level1 = 0, Level2 = 1, Level3 = 2 };
