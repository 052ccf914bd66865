// The real program, headless, on the real main scene: the player buys the helper at its pad; the
// helper walks the creator stops paying the player's cash into the zones, at its own pace beside
// the player's payments; without cash it presses the gym button for a waiting robot on its own; the
// second level makes it faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;
using e2e::kFrame;

constexpr const char* kLevel = "Level_01";

class HelperEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    HelperEndToEnd() : Session("helper") {}

    int Run(double seconds, std::string& out) {
        const int code = Play(seconds, {"--seed", "5"});
        out = output;
        return code;
    }
    void Tap(double t) { Session::Tap(t, 2 * kFrame); }
    void Key(double t, const char* name) { Session::Key(t, name, 2 * kFrame); }
    // Dumps named prefix_0, prefix_1, ... every `step` seconds from `from` to `to`; their count.
    int Dumps(double from, double to, double step, const std::string& prefix) {
        int n = 0;
        for (double t = from; t <= to + 1e-9; t += step)
            Command(t, "dump " + prefix + "_" + std::to_string(n++) + ".json");
        return n;
    }
    static size_t Count(const json& list) { return list.is_array() ? list.size() : 0; }
};

struct Sample {
    json helper, agent, setter, stack;
    int32_t cash = 0;
    // World position: the helper's parent HelperArea stands unturned at (15, 0, 62).
    double x = 0, z = 0;
    size_t gymList = 0;
};

TEST_F(HelperEndToEnd, BoughtAtItsPadItWalksTheStopsPaysTheZonesPressesAButtonAndGetsFaster) {
    const std::string L = std::string(kLevel) + "/";
    const std::string H = L + "Helper/HelperArea/Helper";
    Tap(0.3);
    Command(0.8, "call LevelManager.Debug_LevelComplete");
    Command(1.5, "click Canvas/Menu_Success/Btn_Continue");
    Tap(2.0);
    Command(2.5, "call LevelManager.Debug_LevelComplete");
    Command(3.2, "click Canvas/Menu_Success/Btn_Continue");
    Tap(3.7);
    // The player buys the helper, then stands aside where there is nothing to pay.
    Command(4.0, "dump before.json");
    Command(4.1, "teleport Player 15 0 72");
    Command(6.9, "teleport Player 25 0 75");
    Command(7.9, "dump bought.json");
    const int walks = Dumps(8.0, 26.0, 0.5, "walk");
    // A robot for the gym queue; the player pays the arm zone, where the helper walks next.
    Key(12.0, "Q");
    Command(14.0, "teleport Player 8 0 27");
    const int together = Dumps(14.5, 18.5, 0.05, "both");
    Command(18.6, "teleport Player 25 0 75");
    // Without cash the helper serves the buttons.
    Command(26.0, "set PlayerManager.cashCount 0");
    const int idle = Dumps(26.5, 38.0, 0.5, "nocash");
    // The second level.
    Command(38.5, "set PlayerManager.cashCount 1000");
    Command(38.6, "teleport Player 15 0 72");
    Command(43.5, "teleport Player 25 0 75");
    const int fast = Dumps(45.0, 52.0, 0.25, "fast");
    std::string output;
    ASSERT_EQ(Run(52.5, output), 0) << output;

    auto sample = [&](const std::string& name) {
        json d = State(name);
        Sample s;
        s.helper = Fields(d, H, "HelperSpecial");
        s.agent = Fields(d, H, "AIPath");
        s.setter = Fields(d, H, "AIDestinationSetter");
        s.stack = Fields(d, "Player", "PlayerStackingActor");
        s.cash = Fields(d, "PlayerManager", "PlayerManager")["cashCount"];
        if (const json* o = Object(d, H)) {
            s.x = (*o)["position"][0].get<double>() + 15;
            s.z = (*o)["position"][2].get<double>() + 62;
        }
        s.gymList = Count(Fields(d, "GymManager", "GymManager")["GymList"]);
        return s;
    };
    auto target = [](const Sample& s) {
        return s.setter["target"].is_string() ? s.setter["target"].get<std::string>() : "";
    };

    // Not bought at first; bought with the player's cash at its pad.
    Sample before = sample("before");
    EXPECT_EQ(before.helper["helperLevel"], "Disabled");
    EXPECT_FALSE(before.helper["active"].get<bool>());
    Sample bought = sample("bought");
    EXPECT_EQ(bought.helper["helperLevel"], "Level1");
    EXPECT_TRUE(bought.helper["active"].get<bool>());
    EXPECT_EQ(before.cash - bought.cash, 200) << "the pad's first price";
    EXPECT_EQ(Fields(State("walk_4"), L + "Helper/HelperZone", "HelperZoneSpecial")["wantedCash"], 400)
        << "then asks the second level's price";

    // It walks the creator stops in order, standing on each, and the player's cash goes down
    // while only the helper pays.
    const char* stops[] = {"Stop_Head", "Stop_Body", "Stop_Arm", "Stop_Leg"};
    const double stopZ[] = {66, 47, 27, 10};
    std::vector<std::string> order;
    bool onStop[4] = {};
    for (int i = 0; i < walks; ++i) {
        Sample s = sample("walk_" + std::to_string(i));
        const std::string t = target(s);
        const std::string name = t.substr(t.rfind('/') + 1);
        if (!name.empty() && (order.empty() || order.back() != name)) order.push_back(name);
        for (int k = 0; k < 4; ++k)
            if (std::hypot(s.x - 8, s.z - stopZ[k]) < 1.5) onStop[k] = true;
    }
    ASSERT_GE(order.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(order[k], stops[k]) << k;
        EXPECT_TRUE(onStop[k]) << "stood on " << stops[k];
    }
    Sample walked = sample("walk_" + std::to_string(walks - 1));
    EXPECT_LT(walked.cash, bought.cash - 10) << "it paid the zones with the player's cash";
    EXPECT_FLOAT_EQ(bought.agent["maxSpeed"].get<float>(), 10);

    // The player and the helper each have their own busy mark: both paid in that window, at
    // times in the same moment and in the same zone.
    int helperBusy = 0, playerBusy = 0, both = 0;
    for (int i = 0; i < together; ++i) {
        Sample s = sample("both_" + std::to_string(i));
        const bool h = s.helper["isBusy"].get<bool>(), p = s.stack["isBusy"].get<bool>();
        both += h && p;
        helperBusy += h;
        playerBusy += p;
    }
    EXPECT_GT(helperBusy, 0);
    EXPECT_GT(playerBusy, 0);
    EXPECT_GT(both, 0) << "neither waits for the other";

    // With no cash it goes to the gym button for the robot waiting there and presses it.
    bool toGymButton = false;
    size_t gymmed = 0;
    for (int i = 0; i < idle; ++i) {
        Sample s = sample("nocash_" + std::to_string(i));
        toGymButton |= target(s) == L + "Stations/GymButton";
        gymmed = std::max(gymmed, s.gymList);
    }
    EXPECT_TRUE(toGymButton);
    EXPECT_GE(gymmed, 1u) << "the helper's press sent a robot to the gym";

    // The second level: its top speed rises from 10 to 18 and it walks faster than level 1 can.
    double fastest = 0;
    for (int i = 0; i < fast; ++i) {
        Sample s = sample("fast_" + std::to_string(i));
        EXPECT_EQ(s.helper["helperLevel"], "Level2");
        EXPECT_FLOAT_EQ(s.agent["maxSpeed"].get<float>(), 18);
        fastest = std::max(fastest, s.helper["speed"].get<double>());
    }
    EXPECT_GT(fastest, 25) << "100 x metres per 0.02 s step: 10 m/s reads 20, 18 m/s reads 36";
}

}  // namespace

#endif
