/*
 * Times a stretch of work on the steady clock and logs its length when the timer dies. The
 * constructor notes the start in seconds; the destructor subtracts it from a new reading and
 * formats the line, and a move hands that duty to the new object.
 */
#include "framework/TimedDebugOperation.h"

#include <charconv>
#include <chrono>

#include "host/core/CharConv.h"
#include "host/core/Log.h"

namespace Vantoro::Utils {

namespace {
const auto g_processStart = std::chrono::steady_clock::now();
}

double TimedDebugOperation::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

TimedDebugOperation::TimedDebugOperation(DebugLogType logType, std::string message)
    : logType_(logType), message_(std::move(message)), startTime_(RealtimeSinceStartup()) {}

TimedDebugOperation::TimedDebugOperation(TimedDebugOperation&& other) noexcept
    : logType_(other.logType_), message_(std::move(other.message_)), startTime_(other.startTime_) {
    // The moved-from timer must stay silent, or one operation would be logged twice.
    other.active_ = false;
}

std::string TimedDebugOperation::FormatLine(const std::string& message, float milliseconds) {
    char number[32];
    auto end = host::ToChars(number, number + sizeof number, milliseconds).ptr;
    return message + " completed in " + std::string(number, end) + " ms";
}

TimedDebugOperation::~TimedDebugOperation() {
    if (!active_) return;
    // Scaled while still double, then narrowed: 1.5 s becomes 1500 ms.
    const float ms = static_cast<float>((RealtimeSinceStartup() - startTime_) * 1000.0);
    const std::string line = FormatLine(message_, ms);
    switch (logType_) {
        case DebugLogType::Warning:
            host::Log::Warning(line);
            break;
        case DebugLogType::Log:
            host::Log::Info(line);
            break;
        // Error, Assert and Exception all land here.
        default:
            host::Log::Error(line);
            break;
    }
}

}  // namespace Vantoro::Utils
