/*
 * Turns each event into one line of JSON and appends it to the sink file. The two event methods
 * build an ordered object, so keys keep the order they are set in, and pass its text to Append.
 * Append opens, writes and closes the file for each event, so nothing stays open between events.
 * Calling Initialize first is optional, as Append falls back to the default path.
 */
#include "host/services/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace {
std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1234567 ms gives 567.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumeration.
    return "Start";
}

AnalyticsService& AnalyticsService::Shared() {
    static AnalyticsService service;
    return service;
}

void AnalyticsService::Initialize(const std::filesystem::path& file) {
    file_ = file.empty() ? DataDirectory::Path() / "analytics.jsonl" : file;
    initialized_ = true;
    warned_ = false;
}

void AnalyticsService::Reset() {
    file_.clear();
    initialized_ = false;
    warned_ = false;
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["kind"] = "progression";
    j["status"] = ToString(status);
    j["name"] = std::string(name);
    Append(j.dump());
}

void AnalyticsService::DesignEvent(std::string_view eventId) {
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["kind"] = "design";
    j["name"] = std::string(eventId);
    Append(j.dump());
}

void AnalyticsService::Append(const std::string& line) {
    if (!initialized_) Initialize();
    std::string error;
    SafeFile out = SafeFile::Open(file_, {.mode = SafeFile::Mode::Append}, error);
    // Close is part of the test, as a write error may surface only there.
    if (out.isOpen() && out.Write(line + '\n', error) && out.Close(error)) return;
    // warned_ stays set until Initialize or Reset, so a sink that keeps failing logs one warning,
    // not one per event.
    if (!warned_) {
        Log::Warning("analytics: cannot write " + file_.string() + " (" + error + "); events are dropped");
        warned_ = true;
    }
}

}  // namespace host
