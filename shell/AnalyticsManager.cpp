/*
 * Turns level progress, button clicks and settings changes into events for the shared analytics
 * service. Each sender builds a level name or a colon-separated id and hands it to Service().
 * MB_Begin initialises that service, and the senders do not check that it has run.
 */
#include "shell/AnalyticsManager.h"

#include "host/core/Log.h"
#include "host/services/AnalyticsService.h"

namespace Vantoro::Managers {

namespace {
host::AnalyticsService& Service() {
    return host::AnalyticsService::Shared();
}
const char* BoolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

// Only one-digit levels are padded, so 100 gives "Level 100", which sorts as text before "Level
// 11".
std::string AnalyticsManager::LevelName(int32_t level) {
    std::string name = "Level ";
    if (level <= 9) name += '0';
    name += std::to_string(level);
    return name;
}

void AnalyticsManager::MB_Begin() {
    Service().Initialize();
    host::Log::Debug("Analytics are not working in debug mode.");
}

void AnalyticsManager::StartLevel(int32_t level) {
    Service().ProgressionEvent(host::ProgressionStatus::Start, LevelName(level));
}

void AnalyticsManager::CompletedLevel(int32_t level) {
    Service().ProgressionEvent(host::ProgressionStatus::Complete, LevelName(level));
}

void AnalyticsManager::FailLevel(int32_t level) {
    Service().ProgressionEvent(host::ProgressionStatus::Fail, LevelName(level));
}

void AnalyticsManager::BtnClickEvent(std::string_view buttonName, int32_t /*level*/) {
    Service().DesignEvent("Button:Clicked:" + std::string(buttonName));
}

void AnalyticsManager::SoundStatus(bool soundStatus) {
    // The std::string is needed because two char pointers cannot be added; true gives
    // "Sound:Status:True".
    Service().DesignEvent(std::string("Sound:Status:") + BoolText(soundStatus));
}

void AnalyticsManager::VibrationStatus(bool vibrationStatus) {
    Service().DesignEvent(std::string("Vibrate:Status:") + BoolText(vibrationStatus));
}

}  // namespace Vantoro::Managers
