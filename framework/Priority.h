// Order of subscribers within one publish: every High, then every Medium, then every Low.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/EnumNames.h"

namespace Vantoro::ManagerFramework {

enum class Priority : int32_t { Low = -1, Medium = 0, High = 1 };
MECH_ENUM_NAMES(Priority, Low, Medium, High)

// "Low", "Medium", "High"; the number for any other value.
inline std::string PriorityName(Priority priority) {
    switch (priority) {
        case Priority::Low:
            return "Low";
        case Priority::Medium:
            return "Medium";
        case Priority::High:
            return "High";
    }
    return std::to_string(static_cast<int32_t>(priority));
}

}  // namespace Vantoro::ManagerFramework
