// Who fired a bullet; it decides what the bullet may hit and how hard.
#pragma once

#include <cstdint>

enum class BulletType : int32_t { Tank = 0, Infantry = 1, Heavy = 2, CompanionRobot = 3, Player = 4 };
