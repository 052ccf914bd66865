// Sends level progression and button-click events to the analytics service, so that game code
// never calls the service itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Manager.h"

namespace Vantoro::Managers {

class AnalyticsManager : public ManagerFramework::Manager<AnalyticsManager> {
public:
    // "Level 05", "Level 12": the number with a leading zero up to 9.
    static std::string LevelName(int32_t level);

    void StartLevel(int32_t level);
    void CompletedLevel(int32_t level);
    void FailLevel(int32_t level);
    // "Button:Clicked:" + buttonName; the level is not sent.
    void BtnClickEvent(std::string_view buttonName, int32_t level);
    void SoundStatus(bool soundStatus);
    void VibrationStatus(bool vibrationStatus);

protected:
    void MB_Begin() override;
};

}  // namespace Vantoro::Managers
