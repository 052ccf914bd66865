// The helper on the station buttons: standing on one presses it like the player, and the action
// button asks the helper for its next job 3 s after each release.
#include <gtest/gtest.h>

#include "game/battle/AttackFieldHolder.h"
#include "game/player/PoolHolder.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/robots/tests/RobotWorld.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"

namespace robottest {
namespace {

// Puts both buttons, a floor and one helper into the robot world. The tests fill the queues and
// set the helper's state by hand, then let time run through Frames and Seconds, so the outcome
// depends only on what each test arranges.
struct HelperButtonWorld : RobotWorld {
    HelperButtonWorld() {
        Floor();
        for (ButtonType type : {ButtonType::Gym, ButtonType::Action}) {
            host::GameObject& b =
                world.CreateObject(type == ButtonType::Gym ? "GymButton" : "ActionButton", level);
            b.SetTag("Button");
            Volume(b);
            auto* button = b.AddComponent<ButtonSpecial>();
            button->buttonType = type;
            auto* cap = world.CreateObject("Cap", &b).AddComponent<host::MeshRenderer>();
            (type == ButtonType::Gym ? button->mainButtonGym : button->mainButtonAction) = cap;
            (type == ButtonType::Gym ? gymButton : actionButton) = button;
        }
        host::GameObject& body = world.CreateObject("Helper", level);
        body.SetTag("Helper");
        body.AddComponent<host::AIPath>();
        setter = body.AddComponent<host::AIDestinationSetter>();
        helper = body.AddComponent<HelperSpecial>();
        helper->thinkTime = 10;
        helper->firstPos = Point("HelperRestPoint", {17.5f, 0, 64.5f}, level).ref();
        special->helper = helper;
        // The attack button is the action button itself, so a helper sent to attack would have
        // ActionButton as its target, which the checks can tell from HelperRestPoint.
        special->attackButton = actionButton->gameObjectRef();
    }
    // A robot standing where its agent thinks it is at its destination.
    host::Ref<host::GameObject> Arrived() {
        RobotActor& r = MakeRobot({0, 0, 0});
        r.ai->SetDestination({0, 0, 0});
        return r.gameObject().ref();
    }
    void HelperStands(ButtonSpecial& button, float seconds) {
        host::Collider& volume = *button.GetComponent<host::Collider>();
        // Adding a half makes the cast round to the nearest frame. A quotient of 29.99 gives 30
        // calls, where plain truncation would give 29.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            // The stay is reported by hand before each frame, so the press does not depend on the
            // helper walking to the button.
            helper->OnZoneStay(volume);
            Frames(1);
        }
    }
    std::string Target() const { return setter->target.Get() ? setter->target->name() : "none"; }

    ButtonSpecial* gymButton = nullptr;
    ButtonSpecial* actionButton = nullptr;
    HelperSpecial* helper = nullptr;
    host::AIDestinationSetter* setter = nullptr;
};

TEST(HelperOnButtons, StandingOnAButtonPressesIt) {
    HelperButtonWorld w;
    w.Frames(2);
    w.robots->robotQueueGymList = {w.Arrived()};
    w.Frames(2);
    w.HelperStands(*w.gymButton, 0.5f);
    // Both lists are checked because the robot must move from one to the other: a size of 1 here
    // with a queue that still held it would mean it was counted twice.
    EXPECT_EQ(w.gym->GymList.size(), 1u) << "the helper's press sent the robot to the gym";
    EXPECT_TRUE(w.robots->robotQueueGymList.empty());
}

TEST(HelperOnButtons, TheActionButtonAsksABoughtHelperForItsNextJobThreeSecondsLater) {
    struct Case {
        const char* what;
        int level;
        bool shown, thinks;
    };
    // A request needs both a level above 0 and a visible helper. The last row uses level 2, so
    // being hidden is the only thing that can stop it.
    const Case cases[] = {
        {"bought", 1, true, true},
        {"not bought", 0, true, false},
        {"bought but hidden", 2, false, false},
    };
    for (const Case& c : cases) {
        HelperButtonWorld w;
        w.Frames(2);
        w.helper->SetLevel(c.level);
        // The helper's own countdown is switched off, so a target that appears later can only come
        // from the button's request.
        w.helper->canThink = false;
        w.helper->gameObject().SetActive(c.shown);
        w.robots->robotQueueWarList = {w.Arrived()};
        w.Frames(2);
        // Without cash, with nobody waiting for the gym or polygon and fewer than four at war, the
        // choice is the rest point with canThink left on. A request therefore shows in both the
        // target and the flag.
        PlayerManager::Instance.Get()->cashCount = 0;
        w.actionButton->Activate();
        EXPECT_TRUE(w.actionButton->isBusy) << c.what;
        // The two waits look 2.8 s and 3.2 s after the press, on either side of the 3 s delay,
        // with 0.2 s to spare each way.
        w.Seconds(2.8f);
        EXPECT_EQ(w.Target(), "none") << c.what;
        w.Seconds(0.4f);
        // Nobody waits and there is no cash: the job is a rest that goes on thinking.
        EXPECT_EQ(w.Target(), c.thinks ? "HelperRestPoint" : "none") << c.what;
        EXPECT_EQ(w.helper->canThink, c.thinks) << c.what;
    }
}

}  // namespace
}  // namespace robottest
