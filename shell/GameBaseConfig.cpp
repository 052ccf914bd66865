/*
 * Reads the base configuration in two steps: Load fetches the resource text and Parse checks it
 * and converts it. Failures leave through Fail, which fills in the reason if the caller asked for
 * one and returns nullopt.
 */
#include "shell/GameBaseConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "host/storage/TextResources.h"

namespace Config {

namespace {
std::optional<GameBaseConfig> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}
}  // namespace

std::optional<GameBaseConfig> GameBaseConfig::Parse(std::string_view text, std::string* error) {
    // The false turns off parse exceptions; bad text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Fail(error, "not JSON");
    if (!doc.is_object()) return Fail(error, "not a JSON object");
    GameBaseConfig config;
    if (auto it = doc.find("TargetFrameRate"); it != doc.end()) {
        if (!it->is_number_integer()) return Fail(error, "TargetFrameRate is not an integer");
        // Read as 64 bits so the range can be checked before narrowing: 3000000000 is refused
        // instead of wrapping. A value written 60.0 already failed the integer test.
        const auto value = it->get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return Fail(error, "TargetFrameRate is out of range");
        config.TargetFrameRate = static_cast<int32_t>(value);
    }
    return config;
}

std::optional<GameBaseConfig> GameBaseConfig::Load(std::string* error) {
    std::optional<std::string> text = host::TextResources::Load(kResourcePath);
    if (!text) return Fail(error, "the resource does not exist");
    return Parse(*text, error);
}

}  // namespace Config
