// The results card: while a level is played it counts what the level gives (robots built,
// enemies killed, cash earned: every rise of the cash counter), and when the success or the fail
// menu comes up it writes them into that menu's text.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "host/core/Component.h"
#include "host/ui/Text.h"

class LevelResults : public host::Component {
public:
    host::Ref<host::GameObject> menuInGame, menuSuccess, menuFail;
    host::Ref<host::Text> successText, failText;

    struct Counts {
        int robotsBuilt = 0;
        float kills = 0;
        int64_t cashEarned = 0;
    };
    const Counts& counts() const { return counts_; }
    // The card's text for a level's counts.
    static std::string CardText(const Counts& c);

    void OnTick() override;

    MECH_FIELDS(LevelResults, host::Component, MECH_FIELD(menuInGame), MECH_FIELD(menuSuccess),
                MECH_FIELD(menuFail), MECH_FIELD(successText), MECH_FIELD(failText))

private:
    bool playing_ = false;
    int32_t lastCash_ = 0;
    Counts counts_;
    std::unordered_set<uint32_t> robots_;
};
