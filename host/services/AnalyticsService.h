// The analytics service: a local sink that appends one JSON object per event to
// analytics.jsonl in the data directory. A sink that cannot write warns once; play goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/core/EnumNames.h"

namespace host {

enum class ProgressionStatus { Start, Complete, Fail };
MECH_ENUM_NAMES(ProgressionStatus, Start, Complete, Fail)

class AnalyticsService {
public:
    static AnalyticsService& Shared();

    // Opens the sink at <data dir>/analytics.jsonl, or at `file` when given.
    void Initialize(const std::filesystem::path& file = {});
    bool initialized() const { return initialized_; }
    const std::filesystem::path& file() const { return file_; }

    void ProgressionEvent(ProgressionStatus status, std::string_view name);
    void DesignEvent(std::string_view eventId);

    // Forgets the sink (tests start over with a fresh data directory).
    void Reset();

private:
    void Append(const std::string& line);
    std::filesystem::path file_;
    bool initialized_ = false;
    bool warned_ = false;
};

const char* ToString(ProgressionStatus status);

}  // namespace host
