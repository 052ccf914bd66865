#include "game/battle/HumanSpawnManager.h"

#include <charconv>

namespace Game::Managers {

namespace {
// The shortest decimal text that reads back as the same float: 8 -> "8", 2.5 -> "2.5".
std::string Shortest(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string HumanSpawnManager::CounterText(float kills, float total) {
    return Shortest(kills) + "/" + Shortest(total);
}

void HumanSpawnManager::ShowKills() {
    host::Text* text = humanCount.Get();
    if (!text) return;
    const host::Slider* bar = progressBar.Get();
    text->SetText(CounterText(killedHuman, bar ? bar->maxValue : static_cast<float>(spawningHumanCount)));
}

}  // namespace Game::Managers
