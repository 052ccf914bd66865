/*
 * Walks a loaded game scene and collects findings on values and missing links that keep a level
 * from being won. Playability::Check makes a Checker for one call, and its Run looks up the
 * managers, then visits the player, the levels, the enemy templates and the robot template. The
 * levels must come before the enemy templates, because CheckLevel fills the set of enemy kinds
 * that CheckTemplates is given. Findings gather in one list, which Add appends to and Run hands
 * out at the end.
 */
#include "game/Playability.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanPositionFindActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/RobotManager.h"
#include "game/player/FloatingTJoystick.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/RobotActor.h"
#include "host/core/World.h"
#include "host/nav/AIPath.h"
#include "host/nav/PathGraph.h"
#include "host/physics/Collider.h"
#include "shell/GameLevel.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"

namespace Game {

// Empty parts are left out together with their separator. An error in a.json with no object, field
// Level.prefab_Level, reads "error: a.json: Level.prefab_Level: no level template".
std::string PlayabilityIssue::Text() const {
    std::string out = error ? "error: " : "warning: ";
    out += file;
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    return out + ": " + what;
}

namespace {

using Issues = std::vector<PlayabilityIssue>;

// %g keeps six significant digits, so 0.5 stays "0.5" and 1000000 becomes "1e+06". A value just
// past a limit can therefore print the same as the limit.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A number a field must hold: above `lo` (or at it, with `loIncluded`) and at most `hi`.
struct Range {
    double lo;
    bool loIncluded;
    double hi;
    bool hiIncluded;
    const char* why;  // what a value outside does to the game

    bool Holds(double v) const {
        return (loIncluded ? v >= lo : v > lo) && (hiIncluded ? v <= hi : v < hi);  // NaN holds nothing
    }
    // Dead zone bounds read "at least 0 and below 1". An infinite upper limit is left out, so the
    // player's hit points read just "above 0".
    std::string Describe() const {
        std::string s = (loIncluded ? "at least " : "above ") + Number(lo);
        if (std::isfinite(hi)) s += (hiIncluded ? " and at most " : " and below ") + Number(hi);
        return s;
    }
};

// Used with hiIncluded false, this lets every finite value above the lower bound pass but still
// refuses infinity itself, since infinity is not less than infinity.
constexpr double kNoLimit = HUGE_VAL;

// The fields a playable game needs within bounds.
const Range kEnemyHitPoints{0, false, Playability::kMaxEnemyHitPoints, true,
                            "an enemy of these hit points never falls, so the level never ends"};
const Range kPlayerHitPoints{0, false, kNoLimit, false, "the player dies as the level starts"};
const Range kMoveForce{0, false, Playability::kMaxMoveForce, true,
                       "the player cannot walk the factory (standing still, or flung through the walls)"};
const Range kDeadZone{0, true, 1, false, "no drag of the joystick gets out of a dead zone this large"};
const Range kRobotSpeed{0, false, Playability::kMaxSpeed, true,
                        "robots cannot walk to the stations and the war door (standing, or flung off)"};
const Range kEnemyBudget{1, true, Playability::kMaxEnemies, true,
                         "the level ends when this many enemies have fallen"};

// Holds the state of a single check. It keeps a reference to the world, which must outlive it, and
// Run moves the findings out, so make a new Checker for each check.
class Checker {
public:
    Checker(host::World& world, std::string scene) : world_(world), scene_(std::move(scene)) {}

    Issues Run();

private:
    void Add(bool error, std::string file, std::string object, std::string field, std::string what) {
        issues_.push_back({error, std::move(file), std::move(object), std::move(field), std::move(what)});
    }
    // Adds an error, never a warning, and nothing when the value holds. A moveForce of 0 gives "0,
    // must be above 0 and at most 100: " and then the range's reason.
    void InRange(const std::string& file, const std::string& object, const std::string& field, double value,
                 const Range& r) {
        if (!r.Holds(value))
            Add(true, file, object, field, Number(value) + ", must be " + r.Describe() + ": " + r.why);
    }
    void CheckPlayer(const Game::Managers::PlayerManager& players);
    void CheckTemplates(const Game::Managers::HumanSpawnManager* spawns, const std::set<int>& kindsWanted);
    void CheckRobot(const Game::Managers::RobotManager* robots);
    // The kinds of enemy (0 infantry, 1 tank, 2 heavy) the level's filled posts ask for.
    void CheckLevel(const Vantoro::Helpers::Level& level, const std::string& assetPath, std::set<int>& kinds);

    host::World& world_;
    std::string scene_;
    Issues issues_;
};

// The player and the joystick are checked independently, so one missing does not hide the other's
// findings. A missing controller is an error, while a missing PlayerStackingActor or joystick
// passes without a finding.
void Checker::CheckPlayer(const Game::Managers::PlayerManager& players) {
    const host::GameObject* player = players.player.Get();
    if (!player) {
        Add(true, scene_, players.gameObject().Path(), "PlayerManager.player", "no player to play with");
    } else {
        const std::string path = player->Path();
        if (const auto* stack = player->GetComponent<PlayerStackingActor>())
            InRange(scene_, path, "PlayerStackingActor.playerHP", stack->playerHP, kPlayerHitPoints);
        if (const auto* control = player->GetComponent<Game::Actors::Player::PlayerControllerActor>())
            InRange(scene_, path, "PlayerControllerActor.moveForce", control->moveForce, kMoveForce);
        else
            Add(true, scene_, path, "", "the player has no PlayerControllerActor: it cannot move");
    }
    if (const auto* stick = players.joystick.Get())
        InRange(scene_, stick->gameObject().Path(), "FloatingTJoystick.deadZone", stick->deadZone, kDeadZone);
}

// A missing manager or template counts only if some level asks for enemies of that kind. Templates
// that are there are checked whether asked for or not.
void Checker::CheckTemplates(const Game::Managers::HumanSpawnManager* spawns,
                             const std::set<int>& kindsWanted) {
    if (!spawns) {
        if (!kindsWanted.empty()) Add(true, scene_, "", "", "no HumanSpawnManager: no enemy ever appears");
        return;
    }
    // The index is the enemy kind, so the order of these three arrays must match the numbers
    // CheckLevel puts in the set: 0 infantrySoldier, 1 tank, 2 minigunSoldier.
    const host::TemplateRef* refs[3] = {&spawns->infantrySoldier, &spawns->tank, &spawns->minigunSoldier};
    const char* fields[3] = {"HumanSpawnManager.infantrySoldier", "HumanSpawnManager.tank",
                             "HumanSpawnManager.minigunSoldier"};
    const char* kindNames[3] = {"infantrySoldier", "tank", "minigunSoldier"};
    for (int k = 0; k < 3; ++k) {
        const host::GameObject* root = refs[k]->Get();
        if (!root) {
            if (kindsWanted.count(k))
                Add(true, scene_, spawns->gameObject().Path(), fields[k],
                    std::string("no template, and enemy posts ask for ") + kindNames[k] +
                        ": they stay empty and the level never ends");
            continue;
        }
        const std::string& file = refs[k]->path;
        // A template may hold several soldiers and vehicles, and each one out of range gets its
        // own finding, filed under the template's path instead of the scene's.
        for (const auto* human : root->GetComponentsInChildren<HumanActor>(true))
            InRange(file, human->gameObject().Path(), "HumanActor.humanHP", human->humanHP, kEnemyHitPoints);
        for (const auto* vehicle : root->GetComponentsInChildren<EnemyVehicle>(true))
            InRange(file, vehicle->gameObject().Path(), "EnemyVehicle.hp", vehicle->hp, kEnemyHitPoints);
    }
}

void Checker::CheckRobot(const Game::Managers::RobotManager* robots) {
    const host::GameObject* robot = robots ? robots->robot.Get() : nullptr;
    if (!robots) {
        Add(true, scene_, "", "", "no RobotManager: no robot is ever made");
        return;
    }
    if (!robot) {
        Add(true, scene_, robots->gameObject().Path(), "RobotManager.robot",
            "no robot template: the factory makes no robots");
        return;
    }
    for (const auto* agent : robot->GetComponentsInChildren<host::AIPath>(true))
        InRange(robots->robot.path, agent->gameObject().Path(), "AIPath.maxSpeed", agent->maxSpeed,
                kRobotSpeed);
}

// Where a post stands against the floors under it: below every one of them by more than this
// (in metres), it is under the floor.
constexpr float kBelowFloor = 1.0f;

void Checker::CheckLevel(const Vantoro::Helpers::Level& level, const std::string& assetPath,
                         std::set<int>& kinds) {
    // Only a GameLevel has an enemy budget; for another kind of Level the cast gives null and this
    // step is skipped.
    if (const auto* game = dynamic_cast<const Game::Helpers::GameLevel*>(&level))
        InRange(assetPath, "", "GameLevel.spawningHumanCount", game->spawningHumanCount, kEnemyBudget);
    const host::GameObject* root = level.prefab_Level.Get();
    if (!root) {
        Add(true, assetPath, "", "Level.prefab_Level", "no level template");
        return;
    }
    const std::string& file = level.prefab_Level.path;
    const auto posts = root->GetComponentsInChildren<HumanTargetPositionActor>(true);
    const auto spawners = root->GetComponentsInChildren<HumanPositionFindActor>(true);

    // A post gets its enemies from the spawners that list it, at Play and after every death.
    std::map<const HumanTargetPositionActor*, int> listed;
    std::vector<const HumanPositionFindActor*> idle;
    for (const auto* s : spawners) {
        int n = 0;
        for (const auto& ref : s->myPositionScripts)
            if (const auto* post = ref.Get()) {
                ++listed[post];
                ++n;
            }
        // Empty references were not counted, so a spawner whose list holds nothing but empty
        // entries is idle too.
        if (n == 0) idle.push_back(s);
    }
    std::vector<const HumanTargetPositionActor*> filled, orphans;
    // Posts that ask for no enemy are dropped here. The rest are filled if at least one spawner
    // lists them, however many do, and orphans otherwise.
    for (const auto* post : posts) {
        if (!post->infantrySoldier && !post->tank && !post->minigunSoldier) continue;
        (listed.count(post) ? filled : orphans).push_back(post);
    }
    // Decides how grave the findings below are. With one post listed and one not, the orphan is a
    // warning, as the level still gets enemies; with neither listed, it is an error.
    const bool none = filled.empty();
    // If there are orphans, this finding is held back, because the loop over them below reports
    // the same failure at the posts themselves.
    if (posts.empty() || (orphans.empty() && none)) {
        Add(true, file, root->Path(), "",
            "the level has no enemy post (HumanTargetPositionActor asking for infantrySoldier, tank or "
            "minigunSoldier): no enemy appears, so the level never ends");
    }
    for (const auto* s : idle)
        Add(none, file, s->gameObject().Path(), "HumanPositionFindActor.myPositionScripts",
            none ? "the level's spawners list no post: no enemy appears, so the level never ends"
                 : "this spawner lists no post and sends no enemy");
    for (const auto* post : orphans)
        Add(none, file, post->gameObject().Path(), "HumanTargetPositionActor",
            none ? "no spawner lists any of the level's posts: no enemy appears, so the level never ends"
                 : "no spawner lists this post: it never gets an enemy");

    // The floors: solid colliders on the layers the level's path graph walks on.
    host::LayerMask walkable = host::kAllLayers, obstacles = 0;
    // Without a path graph the defaults stay: every layer can be floor and none is an obstacle.
    if (const auto* graph = root->GetComponentInChildren<host::PathGraph>(true)) {
        walkable = graph->walkableLayers;
        obstacles = graph->obstacleLayers;
    }
    std::vector<host::Bounds> floors;
    for (const auto* c : root->GetComponentsInChildren<host::Collider>(true)) {
        const host::LayerMask bit = host::LayerBit(c->gameObject().layer());
        // Triggers stop nothing and a collider with a rigidbody may move, so neither counts as
        // floor. A layer in both masks is taken as an obstacle.
        if (c->isTrigger || c->attachedRigidbody() || !(walkable & bit) || (obstacles & bit)) continue;
        floors.push_back(c->bounds());
    }
    for (const auto* post : filled) {
        const host::Vec3 at = post->transform().position();
        bool under = false, over = false;
        // Only floors whose box covers the post in x and z count. With a floor top at y 0, a post
        // at -1.5 is under it, while one at -1 or higher is not. One floor it is not under clears
        // the post, so a lower storey beneath an upper floor passes, as does a post with no floor
        // in its column.
        for (const host::Bounds& b : floors) {
            if (at.x < b.min.x || at.x > b.max.x || at.z < b.min.z || at.z > b.max.z) continue;
            (at.y < b.max.y - kBelowFloor ? under : over) = true;
        }
        if (under && !over)
            Add(true, file, post->gameObject().Path(), "transform.position",
                "the post stands at y " + Number(at.y) +
                    ", below the floor: its enemies fall through and never fall to a shot");
    }
    // The set is shared by all levels and only grows. Orphans are left out, since no enemy is ever
    // sent to them.
    for (const auto* post : filled) {
        if (post->infantrySoldier) kinds.insert(0);
        if (post->tank) kinds.insert(1);
        if (post->minigunSoldier) kinds.insert(2);
    }
}

Issues Checker::Run() {
    using Vantoro::Managers::GameManager;
    using Vantoro::Managers::LevelManager;
    auto* game = world_.FindObjectOfType<GameManager>(true);
    auto* levels = world_.FindObjectOfType<LevelManager>(true);
    auto* players = world_.FindObjectOfType<Game::Managers::PlayerManager>(true);
    auto* spawns = world_.FindObjectOfType<Game::Managers::HumanSpawnManager>(true);
    auto* robots = world_.FindObjectOfType<Game::Managers::RobotManager>(true);
    // A single one of the five is enough to make this a game scene, and then each one missing can
    // be reported.
    if (!game && !levels && !players && !spawns && !robots) return {};  // not a game scene

    if (!game) Add(true, scene_, "", "", "no GameManager: the game never starts");
    if (!levels) Add(true, scene_, "", "", "no LevelManager: no level is ever built");
    if (!players)
        Add(true, scene_, "", "", "no PlayerManager: there is no player");
    else
        CheckPlayer(*players);

    std::set<int> kinds;
    if (levels) {
        std::set<std::string> seen;
        for (const auto* list : {&levels->tutorialLevels, &levels->orderedLevels, &levels->randomLevels})
            for (const auto& level : *list) {
                // Empty entries are skipped without a finding. A level that stands in several
                // lists is checked once, as insert reports false for a path already seen.
                if (!level || !seen.insert(level.path.str()).second) continue;
                CheckLevel(*level, level.path.str(), kinds);
            }
    }
    // Without a LevelManager the set is still empty here, so missing enemy templates give no
    // finding of their own.
    CheckTemplates(spawns, kinds);
    CheckRobot(robots);
    // A member is not moved by a plain return, so std::move is what saves copying the list. It
    // leaves the Checker without its findings.
    return std::move(issues_);
}

}  // namespace

std::vector<PlayabilityIssue> Playability::Check(host::World& world, const std::string& sceneFile) {
    return Checker(world, sceneFile).Run();
}

}  // namespace Game
