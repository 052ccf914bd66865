// The record of an autoplayed run: one entry per level played (its name, won or lost, the
// simulated seconds from Play to the end, robots built, kills by enemy kind, the player's
// deaths, cash collected and spent, upgrades bought, the resident memory and the live objects when it
// started) and the run's totals, written as JSON.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bot {

struct LevelRecord {
    std::string name;
    bool won = false;
    double seconds = 0;
    int robotsBuilt = 0;
    std::map<std::string, int> kills;  // by enemy kind
    int deaths = 0;
    int64_t cashCollected = 0;
    int64_t cashSpent = 0;
    std::vector<std::string> upgrades;  // the pads paid off, in order
    int64_t residentKiBAtStart = 0;
    int64_t objectsAtStart = 0;  // live scene objects when it started
};

class PlayReport {
public:
    std::vector<LevelRecord> levels;

    // The whole report: {"levels": [...], "totals": {...}}.
    nlohmann::json ToJson() const;
    // Writes it (through a temporary file, so a reader never sees half a report); false with
    // `error` set when the file cannot be written.
    bool Write(const std::string& file, std::string& error) const;

    // This process's resident memory in KiB (0 where the system does not tell).
    static int64_t ResidentKiB();
};

}  // namespace bot
