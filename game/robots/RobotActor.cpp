/*
 * Carries a robot from the gym queue to war through volume entries, timers and queue claims.
 * OnZoneEnter starts an exercise or the shooting range when the robot enters the position its
 * setter points at; the routine's last timer calls GymExit or Depart, which claims the next free
 * spot and makes it the new target. MB_Tick works beside this chain, refreshing the nearest enemy,
 * the poses and the turn at a queue spot. In the war queue state Shoot may fire, and TakeDamage
 * leads to Die, which takes the robot off the rosters and destroys it after a delay.
 */
#include "game/robots/RobotActor.h"

#include <algorithm>
#include <memory>

#include "game/common/BulletShot.h"
#include "game/common/EnemyManager.h"
#include "game/common/FeelingManager.h"
#include "game/common/HumanManager.h"
#include "game/common/Nearest.h"
#include "game/common/TimeManager.h"
#include "game/player/DeathShow.h"
#include "game/production/OpenDoorActor.h"
#include "game/robots/GymManager.h"
#include "game/robots/GymPosActor.h"
#include "game/robots/QueueManager.h"
#include "game/robots/QueueSpot.h"
#include "game/robots/TrainingManager.h"
#include "game/robots/TrainingPosActor.h"
#include "game/robots/TrainingQueActor.h"
#include "game/robots/WarActor.h"
#include "game/robots/WarQueActor.h"
#include "game/robots/targetactor.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/gfx/ParticleSystem.h"
#include "host/gfx/SkinnedMeshRenderer.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"

using Game::Managers::GymManager;
using Game::Managers::HumanManager;
using Game::Managers::QueueManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;
using Game::Managers::TrainingManager;

namespace {
// How long a robot that found no free spot waits before it looks again.
constexpr float kRetryDelay = 0.5f;
constexpr int kBoxingTweenId = 0;
constexpr float kBarbellScale = 0.01300543f;
// From the end of the turn to the bench: the bar swaps, and the exercise ends.
constexpr float kBarbellSwap = 0.2f, kBarbellHold = 3.5f;
constexpr float kWarBulletImpulse = 131;
constexpr float kWarBulletLife = 1.5f, kFlashLife = 1;
constexpr float kSoulDelay = 4, kSoulLife = 2;
// The shooting range: five shots, the first 0.5 s in, each flying 0.5 s and the next leaving 0.5 s
// after it lands; the robot departs 5 s in.
constexpr int kVolleyShots = 5;
constexpr float kShotGap = 0.5f, kShotFlight = 0.5f, kRangeTime = 5;

// Drops every entry equal to the given one and keeps the order of the rest; a list without it
// stays as it was, so callers need not check first.
void Remove(std::vector<host::Ref<host::GameObject>>& list, const host::Ref<host::GameObject>& entry) {
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

// A missing parent or too few children gives null, so lookups can be chained, as ShootingRange and
// Die do, with one check at the end.
host::GameObject* Child(const host::GameObject* o, int index) {
    if (!o || o->transform().childCount() <= index) return nullptr;
    return &o->transform().GetChild(index)->gameObject();
}
}  // namespace

void RobotActor::SetBool(std::string_view name, bool value) {
    if (host::Animator* a = animator.Get()) a->SetBool(name, value);
}

// Clears the parameter a caller is about to use as well, so the wanted pose has to be set after
// this call, never before it.
void RobotActor::FalseSetter() {
    host::Animator* a = timeReflectionAnimator.Get();
    if (!a) return;
    for (const host::AnimatorParameter& p : a->parameters()) a->SetBool(p.name, false);
}

host::Ref<host::GameObject> RobotActor::GetClosestEnemy(
    const std::vector<host::Ref<host::GameObject>>& enemyList) const {
    return Game::Helpers::Nearest(enemyList, transform().position());
}

// Without a path agent this is false, so MB_Tick then treats the robot as still walking.
bool RobotActor::Reached() const {
    const host::AIPath* agent = ai.Get();
    return agent && agent->reachedDestination();
}

// The target also decides which station may start a routine, since OnZoneEnter compares it with
// the volume entered. An empty reference leaves the robot without a destination.
void RobotActor::SetDestination(const host::Ref<host::GameObject>& where) {
    if (host::AIDestinationSetter* s = setter.Get()) s->target = where;
}

// Switched off while a routine turns the robot itself; otherwise the path agent would steer the
// rotation against it.
void RobotActor::SetRotationFlags(bool on) {
    if (host::AIPath* agent = ai.Get()) {
        agent->enableRotation = on;
        agent->updateRotation = on;
    }
}

void RobotActor::SetOwnCollider(bool on) {
    if (host::Collider* own = GetComponent<host::Collider>()) own->SetEnabled(on);
}

void RobotActor::MB_Begin() {
    isAlive = true;
    lastreach = false;
    timeReflectionAnimator = GetComponent<host::Animator>();
    // Found by its place among the children (index 3, the fourth), so reordering them changes what
    // the level gate switches on.
    spinZone = Child(&gameObject(), 3);
    animator = GetComponent<host::Animator>();
    if (host::GameObject* g = gun.Get()) g->SetActive(false);
    if (RobotManager* robots = RobotManager::Instance.Get())
        robots->activeRobots.push_back(gameObject().ref());
    // TakeDamage tweens back to this scale after each punch, so it has to be read before the first
    // hit.
    defScale = transform().localScale();
}

void RobotActor::TurnStraight() {
    // The factor 50 finishes the turn in one step at 50 frames a second or fewer (0.02 * 50 = 1);
    // at 60 frames a step covers about 0.83 of what is left. The cap keeps a long frame from
    // asking for more than the whole turn.
    const float fraction = std::min(host::World::Current().time().deltaTime * 50, 1.0f);
    transform().SetRotation(host::Quat::Slerp(transform().rotation(), host::Quat::identity(), fraction));
}

// The nearest enemy is looked up before the early returns, so it stays current even when the level
// is finished and the rest of the tick is skipped.
void RobotActor::MB_Tick() {
    if (const Game::Managers::EnemyManager* enemies = Game::Managers::EnemyManager::Instance.Get())
        closestEnemy = GetClosestEnemy(enemies->EnemyList);
    if (!isAlive) return;
    if (const HumanManager* humans = HumanManager::Instance.Get(); humans && humans->levelFinish) return;
    const host::AIPath* agent = ai.Get();
    const bool reached = Reached();
    // inShootArea stays set once the robot has entered its shooting position, so the later walk to
    // war is not given the plain run; it uses gunwalk instead.
    if (agent && agent->canMove && !inShootArea && !reached) SetBool("robotrun", true);
    const bool turned = transform().localEulerAngles().y != 0;
    if (reached && turned && (robotState == RobotState::GymQueue || robotState == RobotState::PolygonQueue)) {
        TurnStraight();
        SetBool("robotrun", false);
    }
    // Once the robot has a WarActor, this block leaves its pose and rotation alone. Until then it
    // walks with the gun and, on arrival, turns straight and stands idle.
    if (robotState == RobotState::WarQueue && !GetComponent<WarActor>()) {
        if (reached && turned) {
            TurnStraight();
            FalseSetter();
            SetBool("robotrun", false);
            SetBool("gunwalk", false);
            SetBool("gunidle", true);
            host::Log::Debug("testLast");
        } else if (!reached) {
            SetBool("gunidle", false);
            SetBool("gunwalk", true);
        }
    }
}

void RobotActor::OnZoneEnter(host::Collider& other) {
    if (!isActiveAndEnabled()) return;
    host::GameObject& o = other.gameObject();
    if (o.CompareTag("Door") || o.CompareTag("ArmorDoor"))
        if (auto* door = o.GetComponent<OpenDoorActor>()) door->Triggered();
    // Tightens the arrival distance to 0.1 near such a volume. GymExit sets it to 1.5 for the walk
    // to the polygon queue.
    if (o.CompareTag("endreachedset"))
        if (host::AIPath* agent = ai.Get()) agent->endReachedDistance = 0.1f;
    if (o.CompareTag("LvDoor")) {
        if (host::GameObject* e = eyes.Get())
            e->transform().SetLocalScale({0.01317235f, 0.01238585f, 0.01238585f});
        if (host::GameObject* l = lv2.Get()) l->SetActive(false);
        if (host::GameObject* l = lv3.Get()) l->SetActive(true);
        if (host::GameObject* s = spinZone.Get()) s->SetActive(true);
    }
    // Only the position the robot was sent to: crossing another station's volume on the way
    // would start its routine on a position someone else may hold, and the exit would free that
    // one while the robot's own position stayed claimed for good.
    const bool ownPosition = setter && setter->target == o.ref();
    // StartExercise sets gymDone, so the first station that is the robot's own target is the only
    // one it trains at; later entries fail all five tests.
    if (!gymDone && ownPosition && o.CompareTag("Barbell")) Barbell(o);
    if (!gymDone && ownPosition && o.CompareTag("Boxing")) Boxing(o);
    if (!gymDone && ownPosition && o.CompareTag("Running")) Running(o, false);
    if (!gymDone && ownPosition && o.CompareTag("Running2")) Running(o, true);
    if (!gymDone && ownPosition && o.CompareTag("Dumbell")) Dumbell(o);
    if (o.CompareTag("WarPos")) readytowar = true;
    // Likewise only its own shooting position: the row's positions lie side by side on the way.
    if (o.CompareTag("ShootingPos") && ownPosition) {
        inShootArea = true;
        if (!shooted) ShootingRange(o);
    }
    if (o.CompareTag("GymPos")) currentRobotPos = o.ref();
    // The state changes on arrival and not when Depart claims the spot, so Shoot and the war queue
    // poses of MB_Tick wait until the robot has entered a war queue volume.
    if (o.CompareTag("WarQue")) {
        robotState = RobotState::WarQueue;
        readytowar = true;
    }
    if (o.CompareTag("WarPos")) currentRobotPos = o.ref();
    if (o.CompareTag("TrainingPos")) currentRobotPos = o.ref();
}

void RobotActor::OnZoneExit(host::Collider& other) {
    if (!isActiveAndEnabled()) return;
    const host::GameObject& o = other.gameObject();
    if (o.CompareTag("LvDoor"))
        if (host::GameObject* s = spinZone.Get()) s->SetActive(false);
    // Only the spot being left: a robot walking past one spot into the next overlaps both for a
    // moment, and leaving the first must not forget the one it now stands in.
    if ((o.CompareTag("GymPos") || o.CompareTag("TrainingPos")) && currentRobotPos == o.ref())
        currentRobotPos = nullptr;
}

// --- the gym ---

void RobotActor::StartExercise(host::GameObject& position, const char* logLine) {
    host::Log::Debug(logLine);
    // The collider stays off for the whole exercise and for any wait in GymExit; it returns one
    // second after a polygon queue spot is claimed.
    SetOwnCollider(false);
    // GymExit frees the gym position through this reference, so it has to hold until the robot has
    // left.
    triggeredobject = position.ref();
    gymDone = true;
}

// With the target emptied and canMove off, the agent cannot pull the robot from the bench while
// the tweens place it. The steps run from the start: turned at 0.5 s, bar swap at 0.7 s, end at 4
// s (0.5 + 3.5). If GymExit then finds no spot, the robot may move again but has no target until
// one is claimed.
void RobotActor::Barbell(host::GameObject& position) {
    StartExercise(position, "Barbell");
    SetDestination(nullptr);
    if (host::AIPath* agent = ai.Get()) agent->canMove = false;
    SetRotationFlags(false);
    if (host::GameObject* lift = Child(&position, 0))
        host::Tween::Move(*this, lift->transform().position(), 0.5f);
    // Turned to the bench, the robot lies down and starts its push-ups; the bar swaps for the held
    // one kBarbellSwap later, and the exercise ends kBarbellHold after the turn.
    TimeManager::Steps(*this)
        .Append(host::Tween::Rotate(*this, {0, 90, 0}, 0.5f))
        .AppendCallback([this] {
            host::Tween::LocalMoveY(*this, -0.5f, 0.2f);
            SetBool("robotpushup", true);
        })
        .AppendInterval(kBarbellSwap)
        .AppendCallback([this] { SwapBarbell(); })
        .AppendInterval(kBarbellHold - kBarbellSwap)
        .AppendCallback([this] {
            if (host::GameObject* bar = barbell.Get()) bar->SetActive(false);
            if (host::AIPath* agent = ai.Get()) agent->canMove = true;
            SetBool("robotpushup", false);
            GymExit(false);
        });
    // The wait equals the length of the turn, so the agent gets the rotation back as the tween
    // finishes.
    TimeManager::After(*this, 0.5f, [this] { SetRotationFlags(true); });
}

void RobotActor::SwapBarbell() {
    host::GameObject* bar = barbell.Get();
    if (!bar) return;
    // The bar is switched on at scale 0 and grows from there, 0.1 s down and 0.1 s up. The
    // reference is read again in the callback because the object may be gone by then.
    host::Tween::Scale(*bar, 0, 0.1f).SetOwner(*this).OnComplete([this] {
        if (host::GameObject* b = barbell.Get()) {
            b->SetActive(true);
            host::Tween::Scale(*b, kBarbellScale, 0.1f);
        }
    });
}

void RobotActor::Boxing(host::GameObject& position) {
    StartExercise(position, "Boxing");
    SetBool("robotboxing", true);
    SetRotationFlags(false);
    const host::Transform* station = position.transform().parent();
    // The bag is the first child of the station that holds the position. A position without a
    // parent has no bag, and the robot boxes without the swing.
    boxingObject = Child(station ? &station->gameObject() : nullptr, 0);
    if (host::GameObject* bag = boxingObject.Get()) {
        host::Tween::Rotate(*bag, {10, 0, 0}, 0.1f);
        // This swing has no end of its own: GymExit(true) pauses it by its id and turns the bag
        // back to zero. While the robot waits for a polygon queue spot, the bag keeps swinging.
        host::Tween::Rotate(*bag, {-10, 0, 0}, 0.5f)
            .SetEase(host::Ease::InOutCubic)
            .SetLoops(host::Tween::kInfiniteLoops, host::LoopType::Yoyo)
            .SetId(kBoxingTweenId);
    }
    TimeManager::After(*this, 0.5f, [this] { SetRotationFlags(true); });
    TimeManager::After(*this, 3.6f, [this] {
        SetBool("robotboxing", false);
        GymExit(true);
    });
}

// Sets no animation bool, unlike the other stations; MB_Tick goes on driving robotrun. The
// right-hand run also faces the robot to zero rotation at once and ends at 3.2 s, the left one at
// 3.4 s.
void RobotActor::Running(host::GameObject& position, bool right) {
    StartExercise(position, right ? "RunningR" : "RunningL");
    if (host::Transform* treadmill = position.transform().parent())
        host::Tween::ShakeScale(*treadmill, 5, 0.05f, 1, 0.5f, true);
    SetRotationFlags(false);
    if (right) transform().SetEulerAngles({0, 0, 0});
    TimeManager::After(*this, 0.5f, [this] { SetRotationFlags(true); });
    TimeManager::After(*this, right ? 3.2f : 3.4f, [this] { GymExit(false); });
}

void RobotActor::Dumbell(host::GameObject& position) {
    StartExercise(position, "Dumbell");
    if (host::GameObject* d = dumbellR.Get()) d->SetActive(true);
    if (host::GameObject* d = dumbellL.Get()) d->SetActive(true);
    SetBool("robotdumbell", true);
    TimeManager::After(*this, 3, [this] {
        // The pose and both dumbbells are put away before GymExit, so a wait for a free spot is
        // spent with empty hands.
        SetBool("robotdumbell", false);
        if (host::GameObject* d = dumbellR.Get()) d->SetActive(false);
        if (host::GameObject* d = dumbellL.Get()) d->SetActive(false);
        GymExit(false);
    });
}

// The claim comes first and nothing else changes until it succeeds, so a retry has nothing to
// undo: the robot stays in GymList and its gym position stays taken.
void RobotActor::GymExit(bool boxing) {
    QueueManager* queues = QueueManager::Instance.Get();
    host::GameObject* spot = queues ? QueueSpot::Claim<TrainingQueActor>(queues->TrainingQueue) : nullptr;
    if (!spot) {
        // No free polygon queue spot (fewer spots than the waiting limit): stay and look again.
        TimeManager::After(*this, kRetryDelay, [this, boxing] { GymExit(boxing); });
        return;
    }
    robotState = RobotState::PolygonQueue;
    SetDestination(spot->ref());
    const host::Ref<host::GameObject> self = gameObject().ref();
    if (GymManager* gym = GymManager::Instance.Get()) Remove(gym->GymList, self);
    if (RobotManager* robots = RobotManager::Instance.Get()) robots->robotQueuePolygonList.push_back(self);
    // The position is freed only now that the robot has somewhere to go, so no other robot is sent
    // to it during the wait.
    if (host::GameObject* pos = triggeredobject.Get())
        if (auto* p = pos->GetComponent<GymPosActor>()) p->isEmpty = true;
    if (boxing) {
        host::Tweens::Pause(kBoxingTweenId);
        if (host::GameObject* bag = boxingObject.Get()) host::Tween::Rotate(*bag, {0, 0, 0}, 0.5f);
    }
    if (host::AIPath* agent = ai.Get()) agent->endReachedDistance = 1.5f;
    TimeManager::After(*this, 1, [this] { SetOwnCollider(true); });
}

// --- the shooting range ---

void RobotActor::ShootingRange(host::GameObject& position) {
    FalseSetter();
    triggeredobject = position.ref();
    holder = Child(&position, 0);
    target = Child(holder.Get(), 0);
    if (host::GameObject* t = target.Get()) {
        auto* rb = t->GetComponent<host::Rigidbody>();
        // A body already on the board is used again. Its drag goes back to 0 because the last step
        // of PushTarget may have left it at 1.5 after an earlier visit.
        if (!rb) rb = t->AddComponent<host::Rigidbody>();
        rb->drag = 0;
        t->AddComponent<host::CharacterJoint>();
    }
    TimeManager::After(*this, 1, [this] { PushTarget(); });
    // Never cleared in this class, so entering the position again starts no second round.
    shooted = true;
    // The agent's rotation stays off during the shooting, so the robot keeps facing straight;
    // Depart turns it on again once a war queue spot is claimed.
    if (host::AIPath* agent = ai.Get()) agent->enableRotation = false;
    transform().SetEulerAngles({0, 0, 0});
    if (host::GameObject* g = gun.Get()) g->SetActive(true);
    FalseSetter();
    SetBool("gunshootidle", true);
    TimeManager::After(*this, kRangeTime, [this] { Depart(); });
    // Made after the departure's wait: the last shot lands in the frame the robot departs, just
    // after it.
    Volley();
}

void RobotActor::Volley() {
    // One Shot serves all five rounds, because each bullet lands before the next leaves. The
    // shared pointer keeps it alive for the callbacks after this method has returned.
    const auto inFlight = std::make_shared<Shot>();
    const host::Sequence volley = TimeManager::Steps(*this);
    // The shots leave at 0.5, 1.5, 2.5, 3.5 and 4.5 s and land half a second later, the last at 5
    // s. When Fire fails, killing the sequence also drops the landing of that shot and all later
    // rounds.
    for (int i = 0; i < kVolleyShots; ++i)
        volley.AppendInterval(kShotGap)
            .AppendCallback([this, volley, inFlight, i] {
                if (!Fire(i, *inFlight)) volley.Kill();  // no board, muzzle or mark: the volley ends
            })
            .AppendInterval(kShotFlight)
            .AppendCallback([inFlight] { Land(*inFlight); });
}

void RobotActor::PushTarget() {
    host::GameObject* t = target.Get();
    host::GameObject* h = holder.Get();
    if (!t || !h) return;
    if (auto* rb = t->GetComponent<host::Rigidbody>())
        rb->AddForce(host::Vec3::forward() * 3, host::ForceMode::Impulse);
    // The joint is tied to the holder only here, a second after it was made, so from now on the
    // holder's slide drags the board along.
    if (auto* joint = t->GetComponent<host::CharacterJoint>())
        joint->connectedBody = h->GetComponent<host::Rigidbody>();
    const host::Vec3 p = h->transform().localPosition();
    // Only z changes; x and y are read afresh for each leg. Counted from the start of the range,
    // the holder sets off at 1 s, reaches -10 at 3.5 s and -17.5 at 9.5 s, well after the robot's
    // first try to depart at 5 s. The drag then damps the board's remaining swing.
    host::Tween::LocalMove(*h, {p.x, p.y, -10}, 2.5f).SetOwner(*this).OnComplete([this] {
        host::GameObject* hh = holder.Get();
        if (!hh) return;
        const host::Vec3 q = hh->transform().localPosition();
        host::Tween::LocalMove(*hh, {q.x, q.y, -17.5f}, 6).SetOwner(*this).OnComplete([this] {
            if (host::GameObject* tt = target.Get())
                if (auto* rb = tt->GetComponent<host::Rigidbody>()) rb->drag = 1.5f;
        });
    });
}

bool RobotActor::Fire(int index, Shot& shot) {
    const host::GameObject* t = target.Get();
    const targetactor* board = t ? t->GetComponent<targetactor>() : nullptr;
    const host::GameObject* muzzle = bulletSpawnPoint.Get();
    const host::GameObject* shape = bulletShooting.Get();
    if (!board || !muzzle || !shape) return false;
    // The last two marks are swapped on purpose of order here: index 3 hits bullet5 and index 4
    // hits bullet4.
    const host::Ref<host::GameObject> marks[] = {board->bullet1, board->bullet2, board->bullet3,
                                                 board->bullet5, board->bullet4};
    const host::Ref<host::GameObject> mark = marks[index];
    const host::GameObject* m = mark.Get();
    if (!m) return false;
    // The bullet is placed under the robot's parent and not under the robot, so it does not follow
    // the robot's own movement.
    host::GameObject& made = host::World::Current().Instantiate(
        *shape, muzzle->transform().position(), host::Quat::identity(),
        transform().parent() ? &transform().parent()->gameObject() : nullptr);
    // The flight lasts as long as the interval Volley leaves before Land, so the bullet reaches
    // the mark just as it is removed.
    host::Tween::Move(made, m->transform().position(), kShotFlight);
    shot = {made.ref(), mark};
    return true;
}

void RobotActor::Land(const Shot& shot) {
    Destroy(shot.flying);
    if (host::GameObject* hit = shot.mark.Get()) {
        // The mark is switched on before its effect is played, as a particle system on an inactive
        // object would not show.
        hit->SetActive(true);
        if (auto* effect = hit->GetComponent<host::ParticleSystem>()) effect->Play();
    }
}

// Each try first takes the robot off TrainingList, so putting it back after a failed claim cannot
// list it twice; it only moves to the end. The shooting position is freed after a successful
// claim, which keeps other robots off it while this one waits.
void RobotActor::Depart() {
    FalseSetter();
    const host::Ref<host::GameObject> self = gameObject().ref();
    if (TrainingManager* training = TrainingManager::Instance.Get()) Remove(training->TrainingList, self);
    SetBool("gunwalk", true);
    if (host::AIPath* agent = ai.Get()) agent->maxSpeed = 25;
    QueueManager* queues = QueueManager::Instance.Get();
    host::GameObject* spot = queues ? QueueSpot::Claim<WarQueActor>(queues->WarQueue) : nullptr;
    if (!spot) {
        // No free war queue spot: stay on the range and look again (still counted at the polygon).
        if (TrainingManager* training = TrainingManager::Instance.Get())
            training->TrainingList.push_back(self);
        TimeManager::After(*this, kRetryDelay, [this] { Depart(); });
        return;
    }
    if (RobotManager* robots = RobotManager::Instance.Get()) robots->robotQueueWarList.push_back(self);
    if (host::GameObject* pos = triggeredobject.Get())
        if (auto* p = pos->GetComponent<TrainingPosActor>()) p->isEmpty = true;
    SetDestination(spot->ref());
    if (host::AIPath* agent = ai.Get()) agent->enableRotation = true;
}

// --- at war ---

void RobotActor::OnAnimationEvent(std::string_view name) {
    if (name == "Shoot") Shoot();
}

void RobotActor::Shoot() {
    // Animation events arrive whatever the robot is doing, so a shot without a living target, from
    // a dead robot or outside the war queue state is dropped here. Shots at the range go through
    // Fire and are not affected.
    if (!closestEnemy.alive() || !isAlive || robotState != RobotState::WarQueue) return;
    const host::GameObject* muzzle = bulletSpawnPoint.Get();
    const host::GameObject* shape = bullet.Get();
    if (!muzzle || !shape) return;
    // The nearest enemy only permits the shot and is not handed on: the bullet gets the muzzle's
    // transform and an impulse. The damage is read from robotDamage at this moment.
    BulletShot{.shape = *shape,
               .muzzle = muzzle->transform(),
               .impulse = kWarBulletImpulse,
               .damage = static_cast<float>(robotDamage),
               .life = kWarBulletLife,
               .parent = transform().parent() ? &transform().parent()->gameObject() : nullptr,
               .flash = &Game::Managers::FeelingManager::muzzleFlashRed,
               .flashLife = kFlashLife,
               .flashTurned = true}
        .Fire();
}

void RobotActor::TakeDamage(float amount) {
    robotHP -= amount;
    host::Tween::PunchScale(*this, {0.15f, 0.15f, 0.15f}, 0.1f, 10, 1).SetOwner(*this).OnComplete([this] {
        host::Tween::Scale(*this, defScale, 0.1f);
    });
    // Reaching exactly 0 is fatal: with 100 points, the tenth hit of 10 kills. The isAlive test
    // keeps hits during the delay before removal from running Die again.
    if (robotHP <= 0 && isAlive) Die();
}

void RobotActor::Die() {
    DeathShow::Play(gameObject());
    // The ragdoll's pieces rest switched off while the robot lives (they would only catch
    // bullets and cost steps); at death they come on, solid and free.
    for (const auto& c : ragdollCol)
        if (host::Collider* col = c.Get()) {
            // Made solid before it is enabled, so the piece never comes on as a trigger.
            col->isTrigger = false;
            col->SetEnabled(true);
        }
    for (const auto& r : ragdollRb)
        if (host::Rigidbody* rb = r.Get()) {
            rb->isKinematic = false;
            rb->SetEnabled(true);
        }
    // The hips are the first child of the first child. The push goes backwards, against the
    // robot's forward, and has to follow the loop above because a kinematic body ignores forces.
    if (host::GameObject* model = Child(&gameObject(), 0))
        if (host::GameObject* hips = Child(model, 0))
            if (auto* rb = hips->GetComponent<host::Rigidbody>())
                rb->AddForce(transform().forward() * -15, host::ForceMode::Impulse);
    const host::Ref<host::GameObject> self = gameObjectRef();
    if (auto* war = Game::Managers::WarManager::Instance.Get()) Remove(war->WarList, self);
    // The walking agent and the capsule of the living robot go, so that neither steers the body
    // nor collides with the ragdoll.
    if (auto* agent = GetComponent<host::NavMeshAgent>()) host::Destroy(*agent);
    if (auto* capsule = GetComponent<host::CapsuleCollider>()) host::Destroy(*capsule);
    // A running animator would keep writing the bones' poses over the ragdoll's physics.
    if (host::Animator* a = animator.Get()) a->SetEnabled(false);
    if (host::GameObject* disc = shadow.Get()) disc->SetActive(false);
    // From here on MB_Tick stops after its enemy lookup, and Shoot and a second Die are barred.
    isAlive = false;
    if (RobotManager* robots = RobotManager::Instance.Get()) Remove(robots->activeRobots, self);
    // The position is read when the delay ends, so the soul appears where the robot's object is
    // then. Without a HumanManager the effect is left out, but the object is still destroyed.
    TimeManager::After(*this, kSoulDelay, [this] {
        const HumanManager* humans = HumanManager::Instance.Get();
        if (humans) Game::Managers::FeelingManager::Show(humans->soul, transform().position(), kSoulLife);
        host::Destroy(gameObject());
    });
}

void RobotActor::FlashMaker(const host::MaterialRef& material) {
    const host::GameObject* b = body.Get();
    if (!b) return;
    // Looks at the direct children of body only; those without a skinned renderer are passed over,
    // and deeper parts keep their material.
    for (int i = 0; i < b->transform().childCount(); ++i)
        if (auto* skin = b->transform().GetChild(i)->gameObject().GetComponent<host::SkinnedMeshRenderer>())
            skin->SetSharedMaterial(material);
}
