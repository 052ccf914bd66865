// Measures a block of work: made at its start, it writes "<message> completed in <ms> ms" to
// the console when it goes out of scope.
//
//   { auto timer = DebugExtensions::TimedDebug(DebugLogType::Log, "Level build"); Build(); }
#pragma once

#include <string>

#include "host/core/EnumNames.h"

namespace Vantoro::Utils {

// The console kinds a timed operation may write as.
enum class DebugLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
MECH_ENUM_NAMES(DebugLogType, Error, Assert, Warning, Log, Exception)

class TimedDebugOperation {
public:
    TimedDebugOperation(DebugLogType logType, std::string message);
    ~TimedDebugOperation();
    TimedDebugOperation(TimedDebugOperation&& other) noexcept;
    TimedDebugOperation(const TimedDebugOperation&) = delete;
    TimedDebugOperation& operator=(const TimedDebugOperation&) = delete;
    TimedDebugOperation& operator=(TimedDebugOperation&&) = delete;

    // Real seconds since the application started.
    static double RealtimeSinceStartup();
    // The line written at the end: "{message} completed in {ms} ms".
    static std::string FormatLine(const std::string& message, float milliseconds);

private:
    DebugLogType logType_;
    std::string message_;
    double startTime_;
    bool active_ = true;
};

}  // namespace Vantoro::Utils
