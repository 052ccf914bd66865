#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/nav/AIDestinationSetter.h"
#include "host/nav/AIPath.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavObstacle.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"

namespace host {
namespace {

// A fixed step makes the times in these tests simulated seconds, independent of how fast the
// machine runs them.
constexpr float kFrame = 1.0f / 60;

// `pos` is the centre of the box, so a wall 3 m high needs y = 1.5 to stand on the floor. The
// reference lets a test change the object later, for instance to switch it off or give it a body.
GameObject& Box(World& w, const std::string& name, Vec3 pos, Vec3 size) {
    GameObject& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    o.AddComponent<BoxCollider>()->size = size;
    return o;
}

// A 20 x 20 m floor with its top at y = 0.
class Nav : public ::testing::Test {
protected:
    World world;
    PathGraph* graph = nullptr;
    void SetUp() override { Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // Call it once the static boxes are in place. The assertion leaves only this helper, so after
    // a failed scan the calling test still runs on, with the failure recorded.
    void MakeGraph() {
        graph = world.CreateObject("Pathfinding").AddComponent<PathGraph>();
        world.Frame(kFrame);  // begin: the graph scans
        ASSERT_TRUE(graph->scanned());
    }
    template <class Agent>
    Agent& MakeAgent(Vec3 pos) {
        GameObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(pos);
        return *o.AddComponent<Agent>();
    }
    // Frames until done() or the time is up; returns the seconds taken.
    template <class F>
    float RunUntil(F done, float maxSeconds) {
        float t = 0;
        // The condition is tested before each frame: if it already holds, no frame runs and 0
        // comes back. A timeout returns at least maxSeconds, which is why callers check t against
        // the same limit. A condition that is always false makes this a plain wait.
        while (t < maxSeconds && !done()) {
            world.Frame(kFrame);
            t += kFrame;
        }
        return t;
    }
};

TEST_F(Nav, ScanFindsTheFloorAndAPathAcrossIt) {
    MakeGraph();
    EXPECT_GT(graph->polygonCount(), 0);
    std::vector<Vec3> corners;
    EXPECT_EQ(graph->FindPath({-5, 0, -5}, {5, 0, 5}, corners), PathStatus::Complete);
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(corners.back().x, 5, 0.1f);
    EXPECT_NEAR(corners.back().z, 5, 0.1f);
    Vec3 p;
    // The floor ends at z = 10, so a point at z = 40 is 30 m away from it: out of reach for a
    // search of 2 m, within reach for one of 40 m.
    EXPECT_FALSE(graph->ClosestPoint({0, 0, 40}, p, 2));
    ASSERT_TRUE(graph->ClosestPoint({0, 0, 40}, p, 40));
    EXPECT_NEAR(p.z, 9.5f, 0.3f);  // the floor's edge less the agent's radius
}

TEST_F(Nav, EmptySceneScansToNothingWithAMessage) {
    // The fixture's world already has a floor, so this test needs a world of its own. The log
    // capture is set up before the scan to catch its message.
    World empty;
    LogCapture log;
    auto* g = empty.CreateObject("Pathfinding").AddComponent<PathGraph>();
    EXPECT_FALSE(g->Scan());
    EXPECT_FALSE(g->scanned());
    EXPECT_TRUE(log.Contains("no walkable geometry"));
    std::vector<Vec3> corners;
    EXPECT_EQ(g->FindPath({0, 0, 0}, {1, 0, 1}, corners), PathStatus::Invalid);
}

TEST_F(Nav, ScanningTheSameSceneAgainKeepsTheMeshAndAChangeRebuildsIt) {
    MakeGraph();
    EXPECT_EQ(graph->buildCount(), 1);
    EXPECT_TRUE(graph->Scan());
    EXPECT_TRUE(graph->Scan());
    EXPECT_EQ(graph->buildCount(), 1) << "the same input builds nothing";
    GameObject& wall = Box(world, "Wall", {0, 1.5f, 0}, {1, 3, 12});
    world.Frame(kFrame);
    EXPECT_TRUE(graph->Scan());
    EXPECT_EQ(graph->buildCount(), 2);
    std::vector<Vec3> corners;
    ASSERT_EQ(graph->FindPath({-3, 0, 0}, {3, 0, 0}, corners), PathStatus::Complete);
    EXPECT_GT(corners.size(), 2u) << "the new mesh goes round the wall";
    wall.transform().SetPosition({0, 1.5f, 3});  // moved: another input
    EXPECT_TRUE(graph->Scan());
    EXPECT_EQ(graph->buildCount(), 3);
    graph->agentRadius = 0.6f;  // a setting of the build counts too
    EXPECT_TRUE(graph->Scan());
    EXPECT_EQ(graph->buildCount(), 4);
    world.Destroy(graph->gameObject());
    EXPECT_TRUE(graph->Scan()) << "the graph on its way out keeps what it has";
    EXPECT_EQ(graph->buildCount(), 4);
}

TEST_F(Nav, MoreAgentsThanTheCrowdFirstHoldsAllWalk) {
    Box(world, "Field", {0, -0.5f, 0}, {60, 1, 60});
    MakeGraph();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 70; ++i) {
        // Five rows of fourteen, well apart, each walking 12 m straight ahead.
        const Vec3 at{-20.0f + 3.0f * static_cast<float>(i % 14), 0,
                      -22.0f + 4.0f * static_cast<float>(i / 14)};
        auto& a = MakeAgent<NavMeshAgent>(at);
        a.speed = 4;
        a.SetDestination(at + Vec3{0, 0, 12});
        agents.push_back(&a);
    }
    RunUntil(
        [&] {
            return std::all_of(agents.begin(), agents.end(),
                               [](NavMeshAgent* a) { return a->reachedEndOfPath(); });
        },
        30);
    for (size_t i = 0; i < agents.size(); ++i)
        EXPECT_TRUE(agents[i]->reachedEndOfPath()) << i << " at " << agents[i]->transform().position().x
                                                   << "," << agents[i]->transform().position().z;
}

TEST_F(Nav, AgentWalksAroundAnObstacleAndArrives) {
    Box(world, "Wall", {0, 1.5f, 0}, {1, 3, 12});  // from z = -6 to 6
    MakeGraph();
    auto& agent = MakeAgent<NavMeshAgent>({-5, 0, 0});
    agent.speed = 4;
    agent.SetDestination({5, 0, 0});
    float widest = 0;
    bool touchedWall = false;
    float t = RunUntil(
        [&] {
            Vec3 p = agent.transform().position();
            widest = std::max(widest, std::fabs(p.z));
            // Half the wall's thickness plus 0.4 m, a little less than the 0.5 m radius, so
            // grazing past within tolerance does not count as a touch. The condition also does the
            // measuring, since it sees the position before each frame.
            if (std::fabs(p.x) < 0.5f + 0.4f && std::fabs(p.z) < 6) touchedWall = true;
            return agent.reachedEndOfPath();
        },
        20);
    EXPECT_LT(t, 20) << "never arrived";
    EXPECT_FALSE(touchedWall);
    EXPECT_GT(widest, 6.0f);  // went round the end of the wall
    Vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, 5, 0.2f);
    EXPECT_NEAR(p.z, 0, 0.2f);
    EXPECT_EQ(agent.pathStatus(), PathStatus::Complete);
    EXPECT_LT(agent.remainingDistance(), 0.2f);
    // Faces its last direction of travel: roughly +x, away from the wall's end.
    EXPECT_GT(agent.transform().forward().x, 0.3f);
}

// A fast time scale makes each frame's step long; the crowd takes it in pieces, so the walk
// is the one of a normal frame rate: round the wall, on the spot, in the same simulated time.
TEST_F(Nav, AFastTimeScaleWalksTheSameWayInPieces) {
    Box(world, "Wall", {0, 1.5f, 0}, {1, 3, 12});
    MakeGraph();
    auto& agent = MakeAgent<NavMeshAgent>({-5, 0, 0});
    agent.speed = 4;
    agent.SetDestination({5, 0, 0});
    world.time().timeScale = 100;  // 1.67 s a frame
    bool touchedWall = false;
    float seconds = 0;
    for (int frame = 0; frame < 60 && !agent.reachedEndOfPath(); ++frame) {
        world.Frame(kFrame);
        seconds += kFrame * 100;
        Vec3 p = agent.transform().position();
        if (std::fabs(p.x) < 0.5f + 0.4f && std::fabs(p.z) < 6) touchedWall = true;
    }
    EXPECT_TRUE(agent.reachedEndOfPath());
    EXPECT_FALSE(touchedWall);
    EXPECT_NEAR(agent.transform().position().x, 5, 0.2f);
    EXPECT_NEAR(agent.transform().position().z, 0, 0.2f);
    EXPECT_LT(seconds, 10) << "about 18 m at 4 m/s";
}

TEST_F(Nav, RemainingDistanceFollowsThePathNotTheStraightLine) {
    Box(world, "Wall", {0, 1.5f, 0}, {1, 3, 12});
    MakeGraph();
    auto& agent = MakeAgent<NavMeshAgent>({-3, 0, 0});
    agent.SetDestination({3, 0, 0});
    world.Frame(kFrame);
    world.Frame(kFrame);
    // Even the tightest way round is about 14 m: some 6.5 m from (-3, 0) to the wall's corner at
    // (-0.5, 6), 1 m across its end and 6.5 m back.
    EXPECT_GT(agent.remainingDistance(), 12.0f);  // round the wall, not 6 m
}

TEST_F(Nav, StoppedAndDisabledAgentsHoldAndKeepTheirDestination) {
    MakeGraph();
    auto& agent = MakeAgent<NavMeshAgent>({-5, 0, 0});
    agent.speed = 2;
    agent.SetDestination({5, 0, 0});
    RunUntil([] { return false; }, 1);
    float x1 = agent.transform().position().x;
    // At 2 m/s the agent can cover nearly 2 m in this second; half a metre is enough to prove that
    // it was walking before it is stopped.
    EXPECT_GT(x1, -4.5f);
    agent.isStopped = true;
    RunUntil([] { return false; }, 1);
    float x2 = agent.transform().position().x;
    EXPECT_LT(x2 - x1, 0.5f);  // decelerates and stands
    RunUntil([] { return false; }, 1);
    EXPECT_NEAR(agent.transform().position().x, x2, 0.01f);
    // The stop is lifted before disabling, so that only the disabled state can be what holds the
    // agent during the next second.
    agent.isStopped = false;
    agent.SetEnabled(false);
    RunUntil([] { return false; }, 1);
    EXPECT_NEAR(agent.transform().position().x, x2, 1e-4f);
    EXPECT_TRUE(agent.hasDestination());
    EXPECT_EQ(agent.destination(), Vec3(5, 0, 0));
    agent.SetEnabled(true);
    // No new destination is set: the agent has to resume with the one it kept.
    float t = RunUntil([&] { return agent.reachedEndOfPath(); }, 15);
    EXPECT_LT(t, 15);
    EXPECT_NEAR(agent.transform().position().x, 5, 0.2f);
}

TEST_F(Nav, StoppingDistanceEndsTheWalkEarly) {
    MakeGraph();
    auto& agent = MakeAgent<NavMeshAgent>({-5, 0, 0});
    agent.stoppingDistance = 2;
    agent.SetDestination({5, 0, 0});
    RunUntil([&] { return agent.reachedEndOfPath(); }, 15);
    // The end may be reported while the agent is still slowing down, so it gets a second to come
    // to rest. The target at x = 5 less the 2 m stopping distance gives x = 3.
    RunUntil([] { return false; }, 1);
    EXPECT_NEAR(agent.transform().position().x, 3, 0.5f);
}

TEST_F(Nav, UnreachableTargetTakesTheAgentToTheNearestPointAndStops) {
    Box(world, "Island", {0, -0.5f, 30}, {4, 1, 4});  // a floor of its own, not joined
    MakeGraph();
    auto& agent = MakeAgent<AIPath>({0, 0, 0});
    agent.SetDestination({0, 0, 30});
    float t = RunUntil([&] { return agent.reachedEndOfPath(); }, 15);
    EXPECT_LT(t, 15);
    EXPECT_NEAR(agent.transform().position().z, 9.5f, 0.4f);  // at the near edge
    // The two flags differ here: the end of a partial path is reached, but the destination, 18 m
    // or more beyond the floor's edge, is not.
    EXPECT_FALSE(agent.reachedDestination());
    EXPECT_EQ(agent.pathStatus(), PathStatus::Partial);
    // It stays put afterwards and the frames go on.
    Vec3 p = agent.transform().position();
    RunUntil([] { return false; }, 2);
    EXPECT_LT(Distance(p, agent.transform().position()), 0.05f);
}

TEST_F(Nav, RescanAfterRemovingAWallOpensTheWay) {
    GameObject& wall = Box(world, "Wall", {0, 1.5f, 0}, {1, 3, 20});  // cuts the floor in two
    MakeGraph();
    GameObject& goal = world.CreateObject("Goal");
    goal.transform().SetPosition({6, 0, 0});
    auto& agent = MakeAgent<AIPath>({-6, 0, 0});
    agent.gameObject().AddComponent<AIDestinationSetter>()->target = goal.ref();
    RunUntil([&] { return agent.reachedEndOfPath(); }, 10);
    EXPECT_FALSE(agent.reachedDestination());
    // The agent must still be on its own side of the wall, whose near face is at x = -0.5.
    EXPECT_LT(agent.transform().position().x, -0.5f);
    wall.SetActive(false);
    // The test does not touch the agent or its target again; the new scan has to be enough for it
    // to find the way.
    ASSERT_TRUE(graph->Scan());
    float t = RunUntil([&] { return agent.reachedDestination(); }, 15);
    EXPECT_LT(t, 15);
    EXPECT_NEAR(agent.transform().position().x, 6, agent.endReachedDistance + 0.1f);
}

TEST_F(Nav, DestinationSetterFollowsAMovingTarget) {
    MakeGraph();
    GameObject& goal = world.CreateObject("Goal");
    goal.transform().SetPosition({0, 0, 5});
    auto& agent = MakeAgent<AIPath>({0, 0, -5});
    agent.maxSpeed = 6;
    agent.gameObject().AddComponent<AIDestinationSetter>()->target = goal.ref();
    RunUntil([&] { return agent.reachedDestination(); }, 10);
    ASSERT_TRUE(agent.reachedDestination());
    goal.transform().SetPosition({6, 0, 5});
    world.Frame(kFrame);
    // One frame after the goal jumps 6 m, the flag must have dropped. If it stayed set, the next
    // RunUntil() would return at once without a step walked.
    EXPECT_FALSE(agent.reachedDestination());
    RunUntil([&] { return agent.reachedDestination(); }, 10);
    EXPECT_NEAR(agent.transform().position().x, 6, 0.3f);
}

TEST_F(Nav, CanMoveOffHoldsTheAgentAndATweenMoveIsFollowed) {
    MakeGraph();
    auto& agent = MakeAgent<AIPath>({0, 0, -5});
    agent.SetDestination({0, 0, 5});
    agent.canMove = false;
    RunUntil([] { return false; }, 1);
    EXPECT_NEAR(agent.transform().position().z, -5, 1e-3f);
    agent.transform().SetPosition({3, 0, -5});  // as a tween would
    world.Frame(kFrame);
    // The agent must accept a position set from outside and not pull itself back to where it stood
    // before.
    EXPECT_NEAR(agent.transform().position().x, 3, 1e-3f);
    agent.canMove = true;
    RunUntil([&] { return agent.reachedDestination(); }, 10);
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_NEAR(agent.transform().position().z, 5, 0.3f);
}

// A queue: agents stand on spots 2.5 m apart and a newcomer walks to the next free spot with the
// small end-reached distance of a precise stop, set while it is already braking. Its neighbours
// must not hold it short of the spot.
TEST_F(Nav, AgentArrivesOnAQueueSpotBesideStandingNeighbours) {
    MakeGraph();
    struct Case {
        const char* name;
        float endReached;
        float setWhenWithin;  // metres left when endReachedDistance is set; 0: from the start
        int neighbours;
    };
    // The cases vary the number of neighbours, the precision of the stop and the moment that
    // precision is asked for. They run in one world, one after the other.
    const Case cases[] = {
        {"alone, precise from the start", 0.1f, 0, 0},
        {"two neighbours, precise from the start", 0.1f, 0, 2},
        {"four neighbours, precise from the start", 0.1f, 0, 4},
        {"four neighbours, precise once braking", 0.1f, 1.0f, 4},
        {"four neighbours, default distance", 0.3f, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AIPath*> standing;
        // Spots along z at x = 2; the newcomer's spot is z = 0, the others on both sides of it.
        const float spots[] = {-2.5f, 2.5f, -5.0f, 5.0f};
        // The first two spots are the nearest, so two neighbours stand at z = -2.5 and 2.5, and
        // four also fill -5 and 5.
        for (int i = 0; i < c.neighbours; ++i) {
            auto& n = MakeAgent<AIPath>({2, 0, spots[i]});
            n.maxSpeed = 7;
            n.maxAcceleration = 120;
            n.endReachedDistance = 0.1f;
            // Each neighbour's destination is the place where it already stands, so it counts as
            // arrived and has a spot to hold.
            n.SetDestination({2, 0, spots[i]});
            standing.push_back(&n);
        }
        RunUntil([] { return false; }, 0.5f);
        auto& agent = MakeAgent<AIPath>({-6, 0, -4});
        agent.maxSpeed = 7;
        agent.maxAcceleration = 120;
        // In the case that switches while braking, the agent sets out with 0.3 and drops to 0.1
        // once less than 1 m remains. Setting it again on later frames changes nothing.
        agent.endReachedDistance = c.setWhenWithin > 0 ? 0.3f : c.endReached;
        agent.SetDestination({2, 0, 0});
        float t = RunUntil(
            [&] {
                if (c.setWhenWithin > 0 && agent.remainingDistance() < c.setWhenWithin)
                    agent.endReachedDistance = c.endReached;
                return agent.reachedDestination();
            },
            6);
        EXPECT_LT(t, 6) << "stopped " << Distance(agent.transform().position(), agent.destination())
                        << " m short";
        Vec3 d = agent.transform().position() - Vec3{2, 0, 0};
        // Only the distance on the floor counts, height left out: at most 0.15 m for a precise
        // stop and 0.35 m for the default.
        EXPECT_LE(Vec2(d.x, d.z).magnitude(), c.endReached + 0.05f);
        // The neighbours stay on their spots.
        for (AIPath* n : standing) EXPECT_TRUE(n->reachedDestination());
        // Agents left behind would occupy the spots of the next case.
        for (AIPath* n : standing) world.Destroy(n->gameObject());
        world.Destroy(agent.gameObject());
        world.Frame(kFrame);
    }
}

TEST_F(Nav, BodiesAreNotPartOfTheMesh) {
    GameObject& crate = Box(world, "Crate", {0, 1.5f, 0}, {3, 3, 3});
    crate.AddComponent<Rigidbody>()->isKinematic = true;
    MakeGraph();
    std::vector<Vec3> corners;
    ASSERT_EQ(graph->FindPath({-5, 0, 0}, {5, 0, 0}, corners), PathStatus::Complete);
    // The crate covers x from -1.5 to 1.5, right across the line. Two corners are just the start
    // and the end, so the path has no bend around it.
    EXPECT_EQ(corners.size(), 2u);  // straight through where the crate stands
}

TEST_F(Nav, ManyAgentsCrossWithoutPilingUp) {
    MakeGraph();
    std::vector<NavMeshAgent*> agents;
    // Two columns of 15 swap sides; their places are a little more than an agent's width apart.
    for (int i = 0; i < 30; ++i) {
        // Integer division gives both agents of a pair the same z, so they meet head on. The rows
        // run from -8 to -8 + 14 * 1.1 = 7.4, inside the walkable edge at 9.5.
        float z = -8 + (i / 2) * 1.1f;
        bool left = i % 2 == 0;
        auto& a = MakeAgent<NavMeshAgent>({left ? -8.0f : 8.0f, 0, z});
        a.SetDestination({left ? 8.0f : -8.0f, 0, z});
        a.speed = 3;
        agents.push_back(&a);
    }
    // The 16 m crossing takes about 5.3 s at 3 m/s; the rest is allowance for giving way.
    RunUntil([] { return false; }, 14);
    int arrived = 0;
    for (auto* a : agents) arrived += Distance(a->transform().position(), a->destination()) < 0.5f;
    EXPECT_GE(arrived, 28);
    // Local avoidance keeps them apart.
    int overlapping = 0;
    // Starting j at i + 1 counts each pair once and never compares an agent with itself.
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            overlapping +=
                Distance(agents[i]->transform().position(), agents[j]->transform().position()) < 0.5f;
    EXPECT_LE(overlapping, 2);
}

// A busy queue: robots from the shooting range run (up to 25 m/s) to the next free spots of a
// row, one after another, and take the precise stop on the last metres. Neighbours arriving
// beside them shove them a little, or hold them at rest just past the stop distance; each
// must still report its spot reached (the station buttons wait for it).
TEST_F(Nav, AgentsFillingABusyQueueAllReachTheirSpots) {
    Box(world, "Yard", {0, -0.5f, 0}, {60, 1, 60});
    MakeGraph();
    struct Case {
        int agents;
        float gap;  // seconds between two starts
        float speed;
    };
    for (const Case& c : {Case{4, 0, 25}, Case{4, 0.15f, 25}, Case{4, 0.4f, 7}, Case{8, 0, 25},
                          Case{8, 0.15f, 25}, Case{8, 0.4f, 25}}) {
        SCOPED_TRACE(std::to_string(c.agents) + " agents " + std::to_string(c.gap) + " s apart at " +
                     std::to_string(c.speed) + " m/s");
        std::vector<AIPath*> agents;
        std::vector<Vec3> spots;
        float t = 0;
        auto all = [&] {
            if (static_cast<int>(agents.size()) < c.agents) return false;
            for (AIPath* a : agents)
                if (!a->reachedDestination()) return false;
            return true;
        };
        while (t < 12 && !all()) {
            const int made = static_cast<int>(agents.size());
            if (made < c.agents && t >= made * c.gap) {
                auto& a = MakeAgent<AIPath>({-14.0f + made * 0.1f, 0, 15});
                a.maxSpeed = c.speed;
                a.maxAcceleration = 120;
                a.rotationSpeed = 540;
                a.endReachedDistance = 1.5f;
                spots.push_back({-12 + 3.4f * made, 0, -5});
                a.SetDestination(spots.back());
                agents.push_back(&a);
            }
            // The precise stop over the queue.
            for (AIPath* a : agents)
                if (a->transform().position().z < 2.5f) a->endReachedDistance = 0.1f;
            world.Frame(kFrame);
            t += kFrame;
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            Vec3 d = agents[i]->transform().position() - spots[i];
            EXPECT_TRUE(agents[i]->reachedDestination())
                << "agent " << i << " stands " << Vec2(d.x, d.z).magnitude() << " m from its spot";
            EXPECT_LE(Vec2(d.x, d.z).magnitude(), 0.1f + NavAgentBase::kArrivalSlack) << "agent " << i;
        }
        for (AIPath* a : agents) world.Destroy(a->gameObject());
        world.Frame(kFrame);
    }
}

// Standing agents between an agent and its end hold it short: it has come as near as it can.
// A standing player (an obstacle, not an agent on its own place) does not count: the agent
// waits for the way to clear.
TEST_F(Nav, AnAgentHeldShortByAStandingNeighbourHasArrivedButNotByAStandingPlayer) {
    MakeGraph();
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "a player in the way" : "a neighbour in the way");
        NavAgentBase* inTheWay = nullptr;
        if (player) {
            auto& p = MakeAgent<NavObstacle>({0, 0, 0});
            p.radius = 0.5f;
            inTheWay = &p;
        } else {
            auto& n = MakeAgent<AIPath>({0, 0, 0});
            n.endReachedDistance = 0.1f;
            n.SetDestination({0, 0, 0});
            inTheWay = &n;
        }
        RunUntil([] { return false; }, 0.5f);
        // Its end lies 0.6 m behind the one in the way, which it cannot pass closer than 1 m.
        auto& agent = MakeAgent<AIPath>({0, 0, 6});
        agent.endReachedDistance = 0.1f;
        agent.SetDestination({0, 0, -0.6f});
        RunUntil([&] { return agent.reachedDestination(); }, 6);
        const float left = Distance(agent.transform().position(), {0, 0, -0.6f});
        if (player) {
            EXPECT_FALSE(agent.reachedDestination()) << left << " m short";
        } else {
            EXPECT_TRUE(agent.reachedDestination()) << left << " m short";
            // It stays arrived where it stands.
            RunUntil([] { return false; }, 1);
            EXPECT_TRUE(agent.reachedDestination());
        }
        world.Destroy(agent.gameObject());
        world.Destroy(inTheWay->gameObject());
        world.Frame(kFrame);
    }
}

// A robot (a kinematic body on a path agent) whose way crosses a player standing there (a
// dynamic body with an obstacle) goes round him: the player is not shoved off his place, let
// alone launched, and the robot still arrives.
TEST_F(Nav, AnAgentWalksAroundAStandingPlayerWithoutShovingHim) {
    MakeGraph();
    for (float speed : {7.0f, 25.0f}) {
        SCOPED_TRACE(std::to_string(speed) + " m/s");
        GameObject& player = world.CreateObject("Player");
        auto* body = player.AddComponent<Rigidbody>();
        body->freezeRotation = true;
        auto* capsule = player.AddComponent<CapsuleCollider>();
        capsule->radius = 0.6f;
        capsule->height = 2.7f;
        capsule->center = {0, 1.35f, 0};
        player.AddComponent<NavObstacle>()->radius = 0.65f;
        RunUntil([] { return false; }, 0.5f);
        auto& robot = MakeAgent<AIPath>({0, 0, -8});
        auto* kinematic = robot.gameObject().AddComponent<Rigidbody>();
        kinematic->isKinematic = true;
        kinematic->useGravity = false;
        auto* shape = robot.gameObject().AddComponent<CapsuleCollider>();
        shape->radius = 0.45f;
        shape->height = 2.1f;
        shape->center = {0, 1.05f, 0};
        robot.maxSpeed = speed;
        robot.maxAcceleration = 120;
        robot.endReachedDistance = 0.1f;
        robot.SetDestination({0, 0, 8});
        float shoved = 0;
        auto watch = [&] {
            Vec3 p = player.transform().position();
            shoved = std::max(shoved, Vec2(p.x, p.z).magnitude());
        };
        float t = RunUntil(
            [&] {
                watch();
                return robot.reachedDestination();
            },
            8);
        RunUntil(
            [&] {
                watch();
                return false;
            },
            1);
        EXPECT_LT(t, 8) << "the robot never arrived";
        EXPECT_LT(shoved, 0.1f) << "the player was pushed off his place";
        world.Destroy(player);
        world.Destroy(robot.gameObject());
        world.Frame(kFrame);
    }
}

// A player walking across a running robot's way (his controller sets his velocity every step)
// is not knocked off his line: the robot makes way, a brush at most pushes him a little.
TEST_F(Nav, APlayerWalkingAcrossARobotsWayIsNotKnockedOffHisLine) {
    Box(world, "Yard", {0, -0.5f, 0}, {60, 1, 60});
    MakeGraph();
    struct Case {
        float robotSpeed, playerSpeed, offset;  // offset: where the two would meet, along x
    };
    for (const Case& c : {Case{7, 6, 0}, Case{7, 12, -1}, Case{25, 3, 0}, Case{25, 6, -1}, Case{25, 12, -1},
                          Case{25, 12, 0}}) {
        SCOPED_TRACE("robot " + std::to_string(c.robotSpeed) + " m/s, player " +
                     std::to_string(c.playerSpeed) + " m/s, offset " + std::to_string(c.offset));
        GameObject& player = world.CreateObject("Player");
        player.transform().SetPosition({c.offset - c.playerSpeed, 0, 0});
        auto* body = player.AddComponent<Rigidbody>();
        body->freezeRotation = true;
        auto* capsule = player.AddComponent<CapsuleCollider>();
        capsule->radius = 0.6f;
        capsule->height = 2.7f;
        capsule->center = {0, 1.35f, 0};
        player.AddComponent<NavObstacle>()->radius = 0.65f;
        // Both would be at the crossing one second from now.
        auto& robot = MakeAgent<AIPath>({0, 0, -c.robotSpeed});
        auto* kinematic = robot.gameObject().AddComponent<Rigidbody>();
        kinematic->isKinematic = true;
        kinematic->useGravity = false;
        auto* shape = robot.gameObject().AddComponent<CapsuleCollider>();
        shape->radius = 0.45f;
        shape->height = 2.1f;
        shape->center = {0, 1.05f, 0};
        robot.maxSpeed = c.robotSpeed;
        robot.maxAcceleration = 120;
        robot.SetDestination({0, 0, 20});
        float offLine = 0;
        for (int f = 0; f < 150; ++f) {
            body->SetVelocity({c.playerSpeed, body->velocity().y, 0});
            world.Frame(kFrame);
            offLine = std::max(offLine, std::fabs(player.transform().position().z));
        }
        EXPECT_LT(offLine, 0.3f);
        world.Destroy(player);
        world.Destroy(robot.gameObject());
        world.Frame(kFrame);
    }
}

}  // namespace
}  // namespace host
