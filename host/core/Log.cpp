/*
 * Sends each console line either to an installed sink, debug lines included, or to stderr with a
 * prefix for its type. The sink is one shared slot that is swapped as a whole. A LogCapture fills
 * that slot while it lives and puts the earlier sink back at its end, so nested captures must end
 * in reverse order of creation.
 */
#include "host/core/Log.h"

#include <cstdio>

namespace host {

namespace {
// Built on first use, so a line logged during static initialisation already finds a constructed
// sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool g_showDebug = false;
}  // namespace

void Log::Write(LogType type, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(type, message);
        return;
    }
    if (type == LogType::Debug && !g_showDebug) return;
    const char* prefix = type == LogType::Warning ? "warning: "
                         : type == LogType::Error ? "error: "
                         : type == LogType::Debug ? "debug: "
                                                  : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetShowDebug(bool show) {
    g_showDebug = show;
}

bool Log::ShowsDebug() {
    return g_showDebug;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogType t, std::string_view m) {
        lines_.push_back({t, std::string(m)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.type == type;
    return n;
}

}  // namespace host
