// Debug conveniences of the base library.
#pragma once

#include <string>

#include "framework/TimedDebugOperation.h"

namespace Vantoro::Utils {

struct DebugExtensions {
    // Starts timing; the returned operation writes the elapsed time when it is destroyed.
    static TimedDebugOperation TimedDebug(DebugLogType logType, std::string message) {
        return TimedDebugOperation(logType, std::move(message));
    }
};

}  // namespace Vantoro::Utils
