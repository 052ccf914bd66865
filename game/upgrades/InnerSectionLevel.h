// The inner section's size: the first, or the larger second.
#pragma once

#include <cstdint>

enum class InnerSectionLevel : int32_t { Level1 = 0, Level2 = 1 };
