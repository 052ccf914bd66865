// The game's base configuration, read from the JSON text resource "GameBase/gameBaseConfig".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Config {

class GameBaseConfig {
public:
    static constexpr const char* kResourcePath = "GameBase/gameBaseConfig";

    int32_t TargetFrameRate = -1;

    // The configuration in `text`, or nullopt with the reason in `error` when the text is not a
    // JSON object or TargetFrameRate is not an integer. Absent fields keep their defaults.
    static std::optional<GameBaseConfig> Parse(std::string_view text, std::string* error = nullptr);
    // The configuration resource, or nullopt with the reason (missing, not JSON, ...).
    static std::optional<GameBaseConfig> Load(std::string* error = nullptr);
};

}  // namespace Config
