// The real program, headless, on the real main scene and levels: the player is placed in the
// creator zones by console teleports and the state is read from dumps along the timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/storage/SettingsStore.h"

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;

// Where the creator zones stand in the blueprint.
constexpr const char* kHeadZone = "8 0 66";
constexpr const char* kBodyZone = "8 0 47";
constexpr const char* kArmZone = "8 0 27";
constexpr const char* kLegZone = "8 0 10";
// A spot outside the four zones, used to end a payment by walking away.
constexpr const char* kAway = "20 0 20";

class ProductionEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    ProductionEndToEnd() : Session("production") {}

    // Starts on a stored level number: 0 and 1 are the tutorials, 2 the first ordered level.
    void StoredLevel(int level) {
        // Must be called before Run: the program reads its level from this database when it
        // starts.
        host::SettingsStore store;
        store.Open(dir / "data" / "settings.db");
        store.Set("__ENTITY(GameData)#default",
                  "{\"Level\":" + std::to_string(level) + ",\"LastLevels\":[]}");
        // Closed before the program is launched, so that the test no longer holds the file when
        // the program opens it.
        store.Close();
    }
    void Teleport(double t, const char* where) { Command(t, std::string("teleport Player ") + where); }
    void Cash(double t, int cash) {
        Command(t, "set PlayerManager.PlayerManager.cashCount " + std::to_string(cash));
    }
    // Hides the base class's Dump in order to remember each time and name as well; the tests walk
    // this list afterwards to rebuild the timeline.
    void Dump(double t, const std::string& name) {
        Session::Dump(t, name);
        dumps.emplace_back(t, name);
    }
    // Dumps every `step` seconds from `from` to `to`, named prefix0, prefix1, ...
    void DumpEvery(double from, double to, double step, const std::string& prefix) {
        int i = 0;
        // The small tolerance keeps the last dump when repeated adding of the step drifts slightly
        // above the end. From 0.5 to 3.0 in steps of 0.05 gives 51 dumps, s0 to s50.
        for (double t = from; t <= to + 1e-9; t += step) Dump(t, prefix + std::to_string(i++));
    }
    // Plays the queued commands and dumps, so everything must be scheduled before it and State
    // read after it. It returns void because the ASSERT macros need that. A run also fails if its
    // output contains the word "error", even with exit code 0.
    void Run(double seconds) {
        const int code = Play(seconds);
        ASSERT_EQ(code, 0) << output;
        EXPECT_EQ(output.find("error"), std::string::npos) << output;
    }
    // Unlike Fields, this gives the whole component entry, which is where "enabled" is found. A
    // missing object or component is recorded as a failure and yields an empty object.
    static json Component(const json& dump, const std::string& path, const std::string& type) {
        if (const json* o = Object(dump, path))
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return c;
        ADD_FAILURE() << "no " << type << " at " << path;
        return json::object();
    }
    static int CashCount(const json& dump) {
        return Fields(dump, "PlayerManager", "PlayerManager")["cashCount"];
    }
    static json Line(const json& dump) {
        return Fields(dump, "ProductionLineManager", "ProductionLineManager");
    }
    // The pointers lead into the dump passed in, so it must outlive the result. An object carrying
    // the type twice would be listed twice.
    static std::vector<const json*> All(const json& dump, const std::string& type) {
        std::vector<const json*> out;
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == type) out.push_back(&o);
        return out;
    }
    // Straight-line distance over x, y and z; b must have at least three numbers.
    static double Distance(const json& a, const std::vector<double>& b) {
        double s = 0;
        for (size_t i = 0; i < 3; ++i) s += (a[i].get<double>() - b[i]) * (a[i].get<double>() - b[i]);
        return std::sqrt(s);
    }

    std::vector<std::pair<double, std::string>> dumps;
};

// Stored level 2 loads as Level_01, because the two tutorials take numbers 0 and 1.
const std::string kZone = "Level_01/CreatorZones/";

TEST_F(ProductionEndToEnd, TwentyFiveCashPayTheHeadZoneOnceAndItAsksTenAgainASecondLater) {
    StoredLevel(2);
    Cash(0.2, 25);
    Teleport(0.5, kHeadZone);
    DumpEvery(0.5, 3.0, 0.05, "s");
    Run(3.1);
    double paidAt = -1, tenAgainAt = -1;
    json paid;
    for (const auto& [t, name] : dumps) {
        json d = State(name);
        const json zone = Fields(d, kZone + "HeadCreatorZone", "HeadCreatorAreaActor");
        const json number = Fields(d, kZone + "HeadCreatorZone/Number", "TextMesh3D");
        // The cash text follows the cash in every frame dumped.
        EXPECT_EQ(Fields(d, "Canvas/Pnl_Header/Pnl_Cash/Txt_Cash", "Text")["text"],
                  std::to_string(CashCount(d)));
        // Only the first dump with refresh set counts as the payment; its state is copied so that
        // cash and head list can be checked as they were at that moment.
        if (paidAt < 0 && zone["refresh"].get<bool>()) {
            paidAt = t;
            paid = d;
        }
        if (paidAt < 0) {
            EXPECT_EQ(number["text"], std::to_string(zone["wantedCash"].get<int>())) << t;
            // The zone's count trails the cash only by the unit in flight: what left the player
            // and what the zone counted differ by at most one, so display and number agree.
            const int spent = 25 - CashCount(d), counted = 10 - zone["wantedCash"].get<int>();
            EXPECT_GE(spent - counted, 0) << t;
            EXPECT_LE(spent - counted, 1) << t;
        }
        // The window closes at 0.95 s, one dump short of the full second, so that the returning
        // price cannot fall inside it.
        if (paidAt >= 0 && t < paidAt + 0.95) {
            EXPECT_EQ(All(d, "HeadActor").size(), 1u) << "exactly one head at " << t;
            EXPECT_FALSE(Active(d, kZone + "HeadCreatorZone/Number")) << t;
        }
        // The price is back one second after the part, before the next unit lands 0.1 s later.
        if (paidAt >= 0 && t > paidAt + 0.9 && t < paidAt + 1.1 &&
            Active(d, kZone + "HeadCreatorZone/Number") && number["text"] == "10")
            tenAgainAt = t;
    }
    ASSERT_GE(paidAt, 0) << "the zone was never paid up";
    EXPECT_NEAR(paidAt - 0.5, 1.1, 0.2) << "ten units at one per 0.1 s and a step";
    EXPECT_EQ(CashCount(paid), 15);
    EXPECT_EQ(Line(paid)["HeadList"].size(), 1u);
    EXPECT_GT(tenAgainAt, 0) << "the number shows 10 again a second after the part";
}

TEST_F(ProductionEndToEnd, ThreeCashStopTheNumberAtSeven) {
    StoredLevel(2);
    Cash(0.2, 3);
    Teleport(0.5, kHeadZone);
    // The dump comes two seconds after arrival, while three units at 0.1 s each are gone well
    // before that.
    Dump(2.5, "end");
    Run(2.6);
    json end = State("end");
    EXPECT_EQ(CashCount(end), 0);
    EXPECT_EQ(Fields(end, kZone + "HeadCreatorZone/Number", "TextMesh3D")["text"], "7");
    EXPECT_EQ(Fields(end, "Canvas/Pnl_Header/Pnl_Cash/Txt_Cash", "Text")["text"], "0");
}

TEST_F(ProductionEndToEnd, FiveHeadsOnTheLineTurnTheNumberWhiteAndStopPayments) {
    StoredLevel(2);
    Cash(0.2, 60);
    Teleport(0.5, kHeadZone);
    // A head takes about 1.1 s to pay and 1 s of rest, so the fifth is paid roughly 4 x 2.1 + 1.1
    // = 9.5 s after arrival, near 10.0. The dump at 11.5 then also finds the price back.
    Teleport(11.6, kAway);
    Dump(11.5, "full");
    Teleport(12.0, kHeadZone);
    Dump(13.5, "later");
    Run(13.6);
    json full = State("full");
    ASSERT_EQ(Line(full)["HeadList"].size(), 5u) << "no bodies: five heads wait";
    EXPECT_EQ(CashCount(full), 10);
    json later = State("later");
    // The 10 left would buy exactly one more head, so an unchanged count shows that the full line
    // stops the payment, not a lack of cash.
    EXPECT_EQ(CashCount(later), 10) << "no payment starts while five heads wait";
    const json number = Fields(later, kZone + "HeadCreatorZone/Number", "TextMesh3D");
    EXPECT_EQ(number["color"], json::parse("[1.0, 1.0, 1.0, 1.0]"));
    EXPECT_EQ(number["text"], "10");
}

// Pays the four zones once each and follows the one head down the line.
TEST_F(ProductionEndToEnd, FourPaidZonesMakeAHeadThatTakesBodyArmsAndLegsInOrderAndLeaves) {
    StoredLevel(2);
    // Four prices of 10 use up the 40 exactly. Each stay lasts 1.5 s: longer than the 1.1 s of
    // paying, but shorter than the 2.1 s after which the zone would ask again.
    Cash(0.2, 40);
    Teleport(0.5, kHeadZone);
    Teleport(2.0, kBodyZone);
    Teleport(3.5, kArmZone);
    Teleport(5.0, kLegZone);
    Teleport(6.5, kAway);
    DumpEvery(2.0, 20.0, 0.1, "l");
    Run(20.1);
    // When each inner model first shows, and where the head then is.
    std::map<std::string, double> shownAt;
    std::map<std::string, json> headAt;
    // Arms and legs sit below the body in the hierarchy, so the paths follow that nesting.
    const std::vector<std::pair<std::string, std::string>> models = {
        {"body", "Level_01/Head/Model/Body"},
        {"arms", "Level_01/Head/Model/Body/Arms"},
        {"legs", "Level_01/Head/Model/Body/Hips/Legs"}};
    double leftAt = -1, atStationAt = -1;
    json last;
    for (const auto& [t, name] : dumps) {
        json d = State(name);
        ASSERT_LE(All(d, "HeadActor").size(), 1u);
        for (const auto& [model, path] : models)
            if (!shownAt.count(model) && Active(d, path)) {
                shownAt[model] = t;
                headAt[model] = (*Object(d, "Level_01/Head"))["position"];
            }
        if (leftAt < 0 && Line(d)["HeadFinishList"].size() == 1) leftAt = t;
        // The head is gone from the dumps once the station takes it, so the pointer is tested
        // before its position is read.
        if (const json* head = Object(d, "Level_01/Head");
            head && atStationAt < 0 && Distance((*head)["position"], {-0.5, 9.41, 8}) < 2.0)
            atStationAt = t;
        last = d;
    }
    ASSERT_EQ(shownAt.size(), 3u) << "body, arms and legs all mounted";
    EXPECT_LT(shownAt["body"], shownAt["arms"]);
    EXPECT_LT(shownAt["arms"], shownAt["legs"]);
    // The head is measured in the first dump after mounting, up to 0.1 s late, and must still be
    // within 0.1 of the montage point.
    EXPECT_LT(Distance(headAt["body"], {-0.51, 13.128, 51.705}), 0.1);
    EXPECT_LT(Distance(headAt["arms"], {-1.78, 13.32, 32.1}), 0.1);
    EXPECT_LT(Distance(headAt["legs"], {-0.24, 9.41, 14.69}), 0.1);
    ASSERT_GT(leftAt, shownAt["legs"]) << "the complete head left the line";
    EXPECT_GT(atStationAt, leftAt) << "and reached the armor station";
    const json line = Line(last);
    // Nothing may stay behind in a list once the head has left, or later parts would queue behind
    // an entry that no longer exists.
    for (const char* list : {"HeadList", "HeadBodyList", "HeadBodyArmList", "HeadBodyArmLegList",
                             "HeadFinishList", "BodyList", "ArmList", "LegList"})
        EXPECT_TRUE(line[list].empty()) << list;
    EXPECT_TRUE(All(last, "HeadActor").empty()) << "the station took the head";
    EXPECT_TRUE(All(last, "BodyActor").empty() && All(last, "ArmActor").empty() &&
                All(last, "LegActor").empty())
        << "the loose parts are gone";
    EXPECT_EQ(Fields(last, "RobotManager", "RobotManager")["robotQueueGymList"].size(), 1u)
        << "the station made a robot of it";
}

TEST_F(ProductionEndToEnd, ACashDropAddsExactlyTwentyAfterTwoTenthsOfASecond) {
    StoredLevel(2);
    Cash(0.2, 100);
    Teleport(0.5, kAway);
    // The drop appears right where the player stands, so it is touched at once: 1.1 falls within
    // the 0.2 s flight and 1.35 after it. The dump at 2.0 shows that the 20 is not added twice.
    Command(1.0, "spawn templates/production/CashDrop.json 20 0 20");
    Dump(1.1, "touched");
    Dump(1.35, "collected");
    Dump(2.0, "after");
    Run(2.1);
    EXPECT_EQ(CashCount(State("touched")), 100);
    EXPECT_EQ(CashCount(State("collected")), 120);
    json after = State("after");
    EXPECT_EQ(CashCount(after), 120);
    EXPECT_EQ(Fields(after, "Canvas/Pnl_Header/Pnl_Cash/Txt_Cash", "Text")["text"], "120");
}

TEST_F(ProductionEndToEnd, LevelItemsAreGoneAfterTheLevelFinishes) {
    for (const char* finish : {"Debug_LevelComplete", "Debug_LevelFailed"}) {
        // The program runs twice within one test. Without clearing both lists the second run would
        // replay the first one's commands as well.
        timeline = json::array();
        dumps.clear();
        StoredLevel(2);
        Cash(0.2, 40);
        // The stay of 1.5 s pays for one body, and with no head on the line it remains loose.
        Teleport(0.5, kBodyZone);
        Teleport(2.0, kAway);
        // Spawned away from the player, who stands at 20 0 20, so it is not collected before the
        // level ends.
        Command(2.1, "spawn templates/production/CashDrop.json 30 0 30");
        Dump(2.2, "before");
        Command(2.5, std::string("call LevelManager.") + finish);
        Dump(2.6, "finished");
        Run(2.7);
        EXPECT_EQ(All(State("before"), "ItemControllerActor").size(), 2u) << "a loose body and a cash drop";
        EXPECT_TRUE(All(State("finished"), "ItemControllerActor").empty()) << finish;
    }
}

TEST_F(ProductionEndToEnd, WinningWhilePayingLeavesThePlayerFreeToPayInTheNextLevel) {
    StoredLevel(2);
    Teleport(0.5, kHeadZone);
    // The win comes 0.52 s after arrival, about halfway through the 1.1 s of paying, so a unit is
    // under way when the level ends.
    Command(1.02, "call LevelManager.Debug_LevelComplete");
    Command(1.5, "click Canvas/Menu_Success/Btn_Continue");
    Teleport(2.0, kHeadZone);
    // Two seconds after arriving is just short of the roughly 2.1 s of a full round, after which
    // the price would read 10 again and hide the payment.
    Dump(4.0, "next");
    Run(4.1);
    json next = State("next");
    EXPECT_LT(Fields(next, "Level_02/CreatorZones/HeadCreatorZone", "HeadCreatorAreaActor")["wantedCash"],
              10);
}

TEST_F(ProductionEndToEnd, TheFirstTutorialOpensTheZonesOneByOne) {
    StoredLevel(0);
    Cash(0.2, 200);
    // The player has cash and stands in the body zone for 1.5 s, so an untouched price of 10 means
    // the zone is still closed.
    Teleport(0.5, kBodyZone);
    Dump(2.0, "bodyFirst");
    Teleport(2.1, kHeadZone);
    // The head zone is held for 11.9 s, while five heads need about 9.5 s. The dump at 13.9
    // therefore sees the fifth head counted while the player is still there.
    Teleport(14.0, kBodyZone);
    Dump(13.9, "fiveHeads");
    Dump(16.0, "bodyPaid");
    Run(16.1);
    const std::string zones = "Tutorial_01/CreatorZones/";
    json first = State("bodyFirst");
    EXPECT_EQ(Fields(first, zones + "BodyCreatorZone", "BodyCreatorAreaActor")["wantedCash"], 10)
        << "only the head zone reacts at first";
    EXPECT_EQ(CashCount(first), 200);
    json five = State("fiveHeads");
    EXPECT_EQ(Fields(five, "Tutorial_01", "LevelSpecial")["creationHead"], 5);
    // Five heads close the head zone and open the body zone, and the arm zone waits its turn: the
    // tutorial switches zones through their colliders.
    EXPECT_FALSE(Component(five, zones + "HeadCreatorZone", "BoxCollider")["enabled"].get<bool>());
    EXPECT_TRUE(Component(five, zones + "BodyCreatorZone", "BoxCollider")["enabled"].get<bool>());
    EXPECT_FALSE(Component(five, zones + "ArmCreatorZone", "BoxCollider")["enabled"].get<bool>());
    json paid = State("bodyPaid");
    EXPECT_EQ(Fields(paid, "Tutorial_01", "LevelSpecial")["creationBody"], 1);
}

}  // namespace

#endif
