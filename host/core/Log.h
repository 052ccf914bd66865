// The host console: information, warnings and errors on stderr, with a sink tests can capture.
// Debug lines (the game's trace of what it does) reach stderr only once debug output is on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/EnumNames.h"

namespace host {

enum class LogType { Info, Warning, Error, Debug };
MECH_ENUM_NAMES(LogType, Info, Warning, Error, Debug)

class Log {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Debug(std::string_view message) { Write(LogType::Debug, message); }
    static void Write(LogType type, std::string_view message);

    // Replaces the stderr writer (empty sink restores it); returns the previous sink.
    static Sink SetSink(Sink sink);
    // Whether the stderr writer prints debug lines (off by default; a sink gets every line).
    static void SetShowDebug(bool show);
    static bool ShowsDebug();
};

// Collects console lines while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogType type;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace host
