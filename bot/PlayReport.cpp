/*
 * Turns the level records into a JSON report, puts it on disk, and reads the process's memory use.
 * Write calls ToJson, which adds one Entry per record and sums the same records into the totals in
 * one pass. Nothing is kept between calls, so a write holds the levels present at that moment and
 * replaces the earlier file whole.
 */
#include "bot/PlayReport.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/storage/SafeFile.h"

namespace bot {

namespace {
nlohmann::json Entry(const LevelRecord& r) {
    // Starting from object() makes a level without kills give {} here; a default json value would
    // be written as null.
    nlohmann::json kills = nlohmann::json::object();
    for (const auto& [kind, n] : r.kills) kills[kind] = n;
    return {{"name", r.name},
            {"result", r.won ? "won" : "lost"},
            {"seconds", r.seconds},
            {"robotsBuilt", r.robotsBuilt},
            {"kills", kills},
            {"deaths", r.deaths},
            {"cashCollected", r.cashCollected},
            {"cashSpent", r.cashSpent},
            {"upgrades", r.upgrades},
            {"residentKiBAtStart", r.residentKiBAtStart},
            {"objectsAtStart", r.objectsAtStart}};
}
}  // namespace

nlohmann::json PlayReport::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    // Serves only as an adder: its name, won and at-start fields are not used.
    LevelRecord total;
    int won = 0;
    for (const LevelRecord& r : levels) {
        list.push_back(Entry(r));
        won += r.won ? 1 : 0;
        total.seconds += r.seconds;
        total.robotsBuilt += r.robotsBuilt;
        for (const auto& [kind, n] : r.kills) total.kills[kind] += n;
        total.deaths += r.deaths;
        total.cashCollected += r.cashCollected;
        total.cashSpent += r.cashSpent;
        total.upgrades.insert(total.upgrades.end(), r.upgrades.begin(), r.upgrades.end());
    }
    nlohmann::json kills = nlohmann::json::object();
    for (const auto& [kind, n] : total.kills) kills[kind] = n;
    return {{"levels", list},
            {"totals",
             {{"levelsPlayed", levels.size()},
              {"won", won},
              {"lost", static_cast<int>(levels.size()) - won},
              {"seconds", total.seconds},
              {"robotsBuilt", total.robotsBuilt},
              {"kills", kills},
              {"deaths", total.deaths},
              {"cashCollected", total.cashCollected},
              {"cashSpent", total.cashSpent},
              {"upgradesBought", total.upgrades.size()}}}};
}

bool PlayReport::Write(const std::string& file, std::string& error) const {
    const std::string temporary = file + ".part";
    {
        std::string why;
        host::SafeFile out = host::SafeFile::Open(temporary, {.permissions = 0644}, why);
        // The first step to fail ends the chain with its reason in why. Close is tested too, so an
        // error reported only on closing also stops the rename.
        if (!out.isOpen() || !out.Write(ToJson().dump(2) + '\n', why) || !out.Close(why)) {
            error = "cannot write " + temporary + ": " + why;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built first because remove reuses ec and would overwrite the reason.
        error = "cannot write " + file + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

int64_t PlayReport::ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long long kib = 0;
    // The blank in the format matches a run of spaces or tabs, so "VmRSS:   5120 kB" gives 5120;
    // with no such line the result stays 0.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %lld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

}  // namespace bot
