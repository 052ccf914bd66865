/*
 * Drives the helper as a loop of choosing a target, walking there and acting on what it touches.
 * Think picks a destination from the player's cash, the robot queues and the progress along the
 * creator stops, and hands it to the path agent. Standing in a zone then pays cash or presses a
 * button, and OnTick calls Think again once the helper has arrived and the zone wants no more.
 * With no cash left it goes to the rest point, where a countdown triggers the next Think. The path
 * position lives in the current level, so the level must exist for a choice to be made.
 */
#include "game/upgrades/HelperSpecial.h"

#include <cmath>

#include "game/common/ProductionLineManager.h"
#include "game/common/RobotManager.h"
#include "game/common/TimeManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/CreatorZone.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/LimitManager.h"
#include "game/robots/QueueManager.h"
#include "host/core/World.h"
#include "host/gfx/TextMesh3D.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::LimitManager;
using Game::Managers::PlayerManager;
using Game::Managers::ProductionLineManager;
using Game::Managers::QueueManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;

namespace {
// Shared id of the looping idle tween: OnBegin creates and pauses it under this id, and
// SetLevel(1) starts it by the same id.
constexpr const char* kIdle = "Idle";
// The think countdown falls this much per second.
constexpr float kThinkRate = 5;
// Below this measured speed the model straightens up instead of leaning.
constexpr float kLeanSpeed = 3;
// A target this close to the agent's destination is the one it walked to.
constexpr float kSameTarget = 0.1f;

// A missing player manager counts as no cash, which sends Think to the buttons or the rest point
// and not to the creator stops.
int32_t Cash() {
    const PlayerManager* players = PlayerManager::Instance.Get();
    return players ? players->cashCount : 0;
}

void SetShown(const host::Ref<host::GameObject>& o, bool on) {
    if (host::GameObject* g = o.Get()) g->SetActive(on);
}

// The child that carries the visible model. Turning it leaves the helper's own rotation alone.
host::GameObject* FirstChild(const host::GameObject& o) {
    return o.children().empty() ? nullptr : o.children()[0];
}

// Brings an angle onto the circle: -20 becomes 340 and 370 becomes 10. The final clamp catches
// rounding at the ends.
float Wrap360(float a) {
    a -= std::floor(a / 360) * 360;
    return a < 0 ? 0 : (a > 360 ? 360 : a);
}
}  // namespace

// Compares positions within a half circle and flips the comparison when the angle and the limit
// lie in different halves. For the arc -20 to 5 the limits become 340 and 5. An angle of 350
// passes both tests and stays; 10 fails the upper one and becomes 5; 330 fails the lower one and
// becomes 340.
float HelperSpecial::ClampAngle(float angle, float min, float max) {
    angle = Wrap360(angle);
    min = Wrap360(min);
    max = Wrap360(max);
    const auto half = [](float a) { return a > 180 ? a - 180 : a; };
    float a = half(angle);
    const float m = half(min);
    const bool lowerPasses = (angle > 180) != (min > 180) ? a < m : a > m;
    if (!lowerPasses) angle = min;
    // Taken again, because the lower test may just have replaced the angle with min.
    a = half(angle);
    const float x = half(max);
    const bool upperPasses = (angle > 180) != (max > 180) ? a > x : a < x;
    if (!upperPasses) angle = max;
    return angle;
}

// Destroys the rest point only while it has no parent; if something has adopted it since, it is
// left to that parent.
void HelperSpecial::OnDestroyed() {
    if (host::GameObject* rest = detachedRest_.Get(); rest && !rest->transform().parent())
        host::World::Current().Destroy(*rest);
}

void HelperSpecial::OnBegin() {
    active = false;
    thinkTimer = thinkTime;
    destinationSetter = GetComponent<host::AIDestinationSetter>();
    pathAgent = GetComponent<host::AIPath>();
    host::Tween::PunchScale(*this, host::Vec3(0.2f, -0.2f, 0.2f), 0.2f, 10, 1)
        .SetLoops(host::Tween::kInfiniteLoops)
        .SetId(kIdle);
    host::Tweens::Pause(kIdle);
    if (host::GameObject* rest = firstPos.Get()) {
        // Once detached, the rest point no longer follows its old parent's movement. A second
        // reference is kept for OnDestroyed, because firstPos is a public field that may be
        // pointed elsewhere.
        rest->transform().SetParent(nullptr, true);
        detachedRest_ = firstPos;
    }
    SetLevel(0);
    if (host::GameObject* model = FirstChild(gameObject()))
        model->transform().SetLocalRotation(host::Quat::identity());
    oldPosition = transform().position();
    // An index of -1 stands before the first stop, so the first step along the path lands on stop
    // 0.
    TimeManager::After(*this, 0.1f, [] {
        if (LevelSpecial* level = GameManagerPlus::CurrentLevel()) level->pathIndex = -1;
    });
}

// The new model appears only in the completion callback, so the two are not scaled at the same
// time: 0.2 s to shrink, then 0.15 s to grow. The callback holds its own copies of both references
// and looks them up when it runs.
void HelperSpecial::SwapModel(const host::Ref<host::GameObject>& from,
                              const host::Ref<host::GameObject>& to) {
    host::Tween::Scale(from, 0.0f, 0.2f).SetEase(host::Ease::InBack).SetOwner(*this).OnComplete([from, to] {
        SetShown(from, false);
        if (host::GameObject* next = to.Get()) {
            next->SetActive(true);
            next->transform().SetLocalScale(host::Vec3::zero());
            host::Tween::Scale(*next, 1.0f, 0.15f).SetEase(host::Ease::OutBack);
        }
    });
}

// Levels are meant to be taken in order. Levels 2 and 3 change the model, the speed and
// helperLevel, but rely on level 1 having set active, started the idle tween and made the body
// non-kinematic.
void HelperSpecial::SetLevel(int level) {
    host::AIPath* agent = pathAgent.Get();
    switch (level) {
        case 0:
            active = false;
            SetShown(level1, true);
            SetShown(level2, false);
            SetShown(level3, false);
            if (host::Rigidbody* body = rb.Get()) body->isKinematic = true;
            helperLevel = HelperLevel::Disabled;
            break;
        case 1:
            active = true;
            SetShown(level1, true);
            SetShown(level2, false);
            SetShown(level3, false);
            host::Tweens::Play(kIdle);
            if (host::Rigidbody* body = rb.Get()) body->isKinematic = false;
            host::Tween::PunchScale(*this, host::Vec3(0.1f, 0.1f, 0.1f), 0.2f, 10, 1);
            helperLevel = HelperLevel::Level1;
            if (agent) agent->maxSpeed = kLevel1Speed;
            break;
        case 2:
            SwapModel(level1, level2);
            SetShown(level1, false);
            SetShown(level3, false);
            helperLevel = HelperLevel::Level2;
            if (agent) agent->maxSpeed = kLevel2Speed;
            break;
        case 3:
            SwapModel(level2, level3);
            SetShown(level1, false);
            helperLevel = HelperLevel::Level3;
            if (agent) agent->maxSpeed = kLevel3Speed;
            break;
        default:
            break;
    }
    if (host::ParticleSystem* particle = levelUpParticle.Get()) particle->Play();
}

// The factor 100 makes this a scaled step length: 0.05 units moved in one physics step gives 5.
// OnBegin stores the starting position, so the first step does not measure from the origin.
void HelperSpecial::OnFixedTick() {
    const host::Vec3 here = transform().position();
    speed = 100 * host::Distance(here, oldPosition);
    oldPosition = here;
}

void HelperSpecial::Lean(float dt) {
    host::GameObject* model = FirstChild(gameObject());
    if (!model) return;
    host::Transform& t = model->transform();
    host::Vec3 euler = t.localEulerAngles();
    // Clamped before this frame's turn is added, so a lean that went past the arc in the last
    // frame is pulled back here.
    euler.x = ClampAngle(euler.x, kLeanMin, kLeanMax);
    t.SetLocalEulerAngles(euler);
    if (speed < kLeanSpeed)
        t.SetLocalRotation(
            host::Quat::Slerp(t.localRotation(), host::Quat::Euler(0, euler.y, euler.z), 2 * dt));
    else
        t.Rotate(host::Vec3(-speed * dt, 0, 0));
}

// The countdown runs only while canThink is set, which happens when the helper is sent to rest
// without cash. With a thinkTime of 10 it takes 2 seconds. The arrival check below works without
// the countdown.
void HelperSpecial::OnTick() {
    const float dt = host::World::Current().time().deltaTime;
    if (rotCheck) Lean(dt);
    if (active && canThink) {
        thinkTimer -= dt * kThinkRate;
        if (thinkTimer <= 0) {
            Think();
            thinkTimer = thinkTime;
        }
    }
    if (Arrived()) {
        // With cash in hand and currentAmount above 0 neither branch applies: the helper stays put
        // while OnZoneStay goes on paying.
        if (Cash() <= 0) {
            GoTo(firstPos);
            canThink = true;
        } else if (currentAmount <= 0) {
            Think();
        }
    }
}

bool HelperSpecial::Arrived() const {
    const host::AIPath* agent = pathAgent.Get();
    if (!agent || !agent->reachedDestination()) return false;
    // The agent takes a new target up on its next step; until then it has not arrived there.
    const host::AIDestinationSetter* setter = destinationSetter.Get();
    const host::GameObject* target = setter ? setter->target.Get() : nullptr;
    if (!target) return true;
    // Compares the target with the destination the agent has actually taken up, on the ground
    // plane only, so a difference in height does not matter. Without this, a target set by Think
    // would count as reached in the same frame.
    const host::Vec3 d = target->transform().position() - agent->destination();
    return host::Vec2{d.x, d.z}.magnitude() < kSameTarget;
}

void HelperSpecial::GoTo(const host::Ref<host::GameObject>& where) {
    if (host::AIDestinationSetter* setter = destinationSetter.Get()) setter->target = where;
}

// An index outside the list leaves the current target as it is.
void HelperSpecial::Creation() {
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    if (!level || level->pathIndex < 0 || static_cast<size_t>(level->pathIndex) >= level->pathPosList.size())
        return;
    GoTo(level->pathPosList[static_cast<size_t>(level->pathIndex)]);
}

// For callers outside the tick: a hidden or unbought helper ignores the request.
void HelperSpecial::ThinkIfWorking() {
    if (gameObject().activeInHierarchy() && helperLevel != HelperLevel::Disabled) Think();
}

// The branches are tried in order of priority: a full war queue first, then a lack of cash, then a
// button trip after enough passes, and the creator stops only after these. Where no inner
// condition holds, the old target stays and a later call decides again.
void HelperSpecial::Think() {
    // Stops the countdown; in this method only the rest branch without cash starts it again.
    canThink = false;
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    const RobotManager* robots = RobotManager::Instance.Get();
    const LimitManager* limits = LimitManager::Instance.Get();
    const QueueManager* queues = QueueManager::Instance.Get();
    if (!level || !robots || !limits) return;
    const auto w = static_cast<int32_t>(robots->robotQueueWarList.size());
    const auto g = static_cast<int32_t>(robots->robotQueueGymList.size());
    const auto p = static_cast<int32_t>(robots->robotQueuePolygonList.size());
    // With no queue manager this is 0, which leads to the last branch and keeps the helper off the
    // creator stops.
    const size_t freeGymSpots = queues ? queues->GymQueue.size() : 0;
    // A trip that starts the walk along the creator stops over again.
    const auto withReset = [this, level](const host::Ref<host::GameObject>& where) {
        GoTo(where);
        creation = 0;
        ++level->pathIndex;
    };
    if (w >= limits->warWaitingLimit) {
        GoTo(firstPos);
    } else if (Cash() < 1) {
        if (g >= 1) {
            GoTo(level->trainButton);
        } else if (p >= 1) {
            GoTo(level->shootButton);
        } else if (w < 4) {
            // Fewer than four robots wait for war, too few for the attack button, so the helper
            // rests and lets the countdown ask again.
            GoTo(firstPos);
            canThink = true;
        } else {
            withReset(level->attackButton);
        }
    } else if (creation > 4) {
        // Reached after five full passes. The training button goes first and leaves creation as it
        // is, so this branch holds until a trip to the shooting button resets it.
        if (g >= 1)
            GoTo(level->trainButton);
        else if (p >= 1)
            withReset(level->shootButton);
    } else if (freeGymSpots > 2) {
        if (p < limits->polygonWaitingLimit) {
            // With four stops the index runs 0 to 3; at 3 the pass is counted, the index returns
            // to -1 and the next Think heads for stop 0. The signed cast makes an empty list give
            // -1, so it counts as a finished pass and is not indexed.
            if (level->pathIndex < static_cast<int32_t>(level->pathPosList.size()) - 1) {
                ++level->pathIndex;
                Creation();
            } else {
                level->pathIndex = -1;
                ++creation;
            }
        } else if (p >= 2) {
            withReset(level->shootButton);
        }
    } else {
        if (p >= 2)
            GoTo(level->shootButton);
        else if (g >= 2)
            withReset(level->trainButton);
    }
}

template <class Zone>
void HelperSpecial::Pay(host::GameObject& zoneObject, const std::vector<host::Ref<host::GameObject>>& parts) {
    Zone* zone = zoneObject.GetComponent<Zone>();
    PlayerManager* players = PlayerManager::Instance.Get();
    // isBusy spaces out the payments: OnZoneStay may call again during the delay, and those calls
    // end here.
    if (isBusy || !zone || !players || !CreatorZone::TakesCash(*zone, players->cashCount, parts)) return;
    // The helper has its own busy mark: it pays at its own pace beside the player.
    isBusy = true;
    // The cash leaves the shared count at once, not on landing, so whoever pays next sees the
    // reduced amount.
    --players->cashCount;
    PlayerStackingActor* stack = PlayerStackingActor::Current();
    const host::Ref<PlayerStackingActor> payer = stack;
    // The ticket ties this step to the player's stack. LandStep checks it after the delay, and a
    // refused ticket ends the step without paying the zone.
    const int32_t ticket = stack ? stack->StartStep(1) : 0;
    const host::Ref<Zone> paid = zone;
    TimeManager::After(*this, CreatorZone::kPayDelay, [this, paid, payer, ticket] {
        if (PlayerStackingActor* s = payer.Get(); s && !s->LandStep(ticket)) {
            isBusy = false;  // given back at the level's end
            return;
        }
        // Read before Land and lowered by one afterwards for this payment: a zone that wanted 1
        // leaves 0, and OnTick then lets the helper move on.
        if (const Zone* z = paid.Get()) currentAmount = z->wantedCash;
        CreatorZone::Land(*this, paid, cash, transform().position());
        isBusy = false;
        --currentAmount;
    });
}

// The tag picks the zone class and its parts list for Pay. Without a production line manager no
// payment is made, but buttons still work.
void HelperSpecial::OnZoneStay(host::Collider& other) {
    host::GameObject& o = other.gameObject();
    if (const ProductionLineManager* line = ProductionLineManager::Instance.Get()) {
        if (o.CompareTag("HeadCreatorArea")) Pay<HeadCreatorAreaActor>(o, line->HeadList);
        if (o.CompareTag("BodyCreatorArea")) Pay<BodyCreatorAreaActor>(o, line->BodyList);
        if (o.CompareTag("ArmCreatorArea")) Pay<ArmCreatorAreaActor>(o, line->ArmList);
        if (o.CompareTag("LegCreatorArea")) Pay<LegCreatorAreaActor>(o, line->LegList);
    }
    if (o.CompareTag("Button"))
        if (ButtonSpecial* button = o.GetComponent<ButtonSpecial>()) button->Activate();
}
