// Severity of a framework log entry; its names are written into the log as spelled.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/EnumNames.h"

namespace Vantoro::ManagerFramework {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2, Exception = 3 };
MECH_ENUM_NAMES(LogLevel, Info, Warning, Error, Exception)

// "Info", "Warning", "Error", "Exception"; the number for any other value.
inline std::string LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Exception:
            return "Exception";
    }
    return std::to_string(static_cast<int32_t>(level));
}

}  // namespace Vantoro::ManagerFramework
