/*
 * Drives a head down the line by its stage flags: Stage queues it or starts the approach for the
 * body, arms or legs, and Leave sends the complete head off. Each approach ends by setting a
 * readyto flag, which the loose part's tick tests before it starts the merge. The merge clears the
 * old stage flag on landing and sets the next one later, so no stage runs in between. Heads and
 * parts share the ProductionLineManager lists, whose order is the queue order.
 */
#include "game/production/HeadActor.h"

#include "game/common/GymDemand.h"
#include "game/common/RobotManager.h"
#include "game/common/TimeManager.h"
#include "game/production/OpenDoorActor.h"
#include "host/core/World.h"

using Game::Managers::ProductionLineManager;
using Game::Managers::TimeManager;

namespace {
// At the arm or leg montage point the head settles this long before the part may fly on.
constexpr float kMontageSettle = 0.5f;
}  // namespace

// Follows child indexes down from the head: {0, 0, 1} takes child 0, its child 0, then that one's
// child 1, the arm model. An index out of range gives null, and an empty path gives the head
// itself.
host::GameObject* HeadActor::InnerModel(const host::GameObject& head, std::initializer_list<int> path) {
    const host::GameObject* at = &head;
    for (int i : path) {
        const auto& children = at->children();
        if (i < 0 || static_cast<size_t>(i) >= children.size()) return nullptr;
        at = children[static_cast<size_t>(i)];
    }
    return const_cast<host::GameObject*>(at);
}

size_t HeadActor::GymWaiting() {
    const Game::Managers::RobotManager* robots = Game::Managers::RobotManager::Instance.Get();
    return robots ? robots->robotQueueGymList.size() : 0;
}

size_t HeadActor::GymWaitingLimit() {
    return GymDemand::WaitingLimit();
}

void HeadActor::MB_Init() {
    // The head enters HeadList here by itself, at the back of the queue.
    if (ProductionLineManager* line = ProductionLineManager::Instance.Get())
        line->HeadList.push_back(gameObjectRef());
    iamhead = true;
    readytobodymerge = false;
}

void HeadActor::MB_Tick() {
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line) return;
    Stage(iamhead, line->HeadList, line->BodyList, line->HeadLocationList, tween1,
          [this] { ApproachBody(); });
    Stage(iambody, line->HeadBodyList, line->ArmList, line->BodyLocationList, tween2,
          [this] { ApproachArm(); });
    Stage(iamarm, line->HeadBodyArmList, line->LegList, line->ArmLocationList, tween3,
          [this] { ApproachLeg(); });
    Leave();
}

host::Tween HeadActor::MoveTo(const ObjectList& slots, size_t i, float duration) {
    const host::GameObject* slot = ProductionLineManager::Slot(slots, i);
    // A missing slot gives an empty tween; the arm and leg approaches test for it with IsActive
    // and try again on a later tick.
    if (!slot) return {};
    return host::Tween::Move(gameObject(), slot->transform().position(), duration).SetOwner(*this);
}

void HeadActor::Stage(bool flag, ObjectList& heads, const ObjectList& nextParts, const ObjectList& slots,
                      bool guard, const std::function<void()>& approach) {
    // A head destroyed while first in line would hold the queue for ever: Front drops it.
    if (!flag || !ProductionLineManager::Front(heads)) return;
    const int i = ProductionLineManager::IndexOf(heads, gameObject());
    if (i == 0) {
        // With a part waiting and the guard set, the first head gets no move from here, so its
        // montage sequence is left alone. With no part waiting it is sent to slot 0.
        if (!nextParts.empty() && !guard) approach();
        if (nextParts.empty()) MoveTo(slots, 0, QueueTime());
    } else if (i >= 1) {
        MoveTo(slots, static_cast<size_t>(i), QueueTime());
    }
}

void HeadActor::ApproachBody() {
    MoveTo(Manager()->HeadLocationList, 0, kFirstApproachTime).OnComplete([this] {
        ProductionLineManager* line = Manager().Get();
        // Returning before tween1 is set leaves the guard open, so Stage calls this approach again
        // while the next list is full.
        if (!line || line->HeadBodyList.size() >= ProductionLineManager::kFullLine) return;
        tween1 = true;
        const host::GameObject* montage = ProductionLineManager::Slot(line->BodyMontajPos, 0);
        const host::Vec3 target = montage ? montage->transform().position() : kPreMontagePoint;
        // From arrival at slot 0, three steps of 0.3 seconds and a wait of 0.2 make 1.1 seconds
        // before the body may merge.
        host::Sequence::Create()
            .Append(host::Tween::Move(gameObject(), kPreMontagePoint, 0.3f))
            .Append(host::Tween::Rotate(gameObject(), host::Vec3(0, -90, 0), 0.3f))
            .Append(host::Tween::Move(gameObject(), target, 0.3f))
            .AppendInterval(0.2f)
            .AppendCallback([this] { readytobodymerge = true; })
            .SetOwner(*this);
    });
}

void HeadActor::ApproachArm() {
    const host::Tween move = MoveTo(Manager()->ArmMontajPos, 0, QueueTime());
    if (!move.IsActive()) return;
    const host::Sequence approach = TimeManager::Steps(*this);
    approach.Append(move)
        .AppendCallback([this, approach] {
            const ProductionLineManager* line = Manager().Get();
            const bool gymQueueFull = GymDemand::QueueEmpty();
            if (!line || (line->HeadBodyArmList.size() >= ProductionLineManager::kFullLine && gymQueueFull)) {
                // Returning alone would let the sequence run on and set readytoarmmerge after the
                // settling time; the kill drops those remaining steps.
                approach.Kill();  // held back: the stage approaches again next frame
                return;
            }
            tween2 = true;
        })
        .AppendInterval(kMontageSettle)
        .AppendCallback([this] { readytoarmmerge = true; });
}

void HeadActor::ApproachLeg() {
    const host::Tween move = MoveTo(Manager()->LegMontajPos, 0, QueueTime());
    if (!move.IsActive()) return;
    const host::Sequence approach = TimeManager::Steps(*this);
    approach.Append(move)
        .AppendCallback([this, approach] {
            const ProductionLineManager* line = Manager().Get();
            // Only the length of the next list counts here; room at the gym is tested later, by
            // LegActor::HasRoom, before the legs fly.
            if (!line || line->HeadBodyArmLegList.size() >= ProductionLineManager::kFullLine) {
                approach.Kill();  // held back: the stage approaches again next frame
                return;
            }
            tween3 = true;
        })
        .AppendInterval(kMontageSettle)
        .AppendCallback([this] { readytolegmerge = true; });
}

void HeadActor::Leave() {
    ProductionLineManager* line = Manager().Get();
    if (!iamleg || !line || !ProductionLineManager::Front(line->HeadBodyArmLegList)) return;
    // While the gym's waiting list is full, the complete heads all stay where they are, including
    // those behind the first.
    if (GymWaiting() >= GymWaitingLimit()) return;
    const int i = ProductionLineManager::IndexOf(line->HeadBodyArmLegList, gameObject());
    if (i == 0) {
        // Taking the head out of the list at once makes the next head first and keeps this branch
        // from running twice for the same head, although iamleg stays set.
        ProductionLineManager::Remove(line->HeadBodyArmLegList, gameObject());
        line->HeadFinishList.push_back(gameObjectRef());
        MoveTo(line->LegLocationList, 0, QueueTime()).OnComplete([this] {
            if (const ProductionLineManager* l = Manager().Get()) MoveTo(l->ArmorPoints, 0, QueueTime());
        });
    } else if (i >= 1) {
        // Heads behind the first are put straight on their slots, without a tween.
        if (const host::GameObject* slot =
                ProductionLineManager::Slot(line->LegLocationList, static_cast<size_t>(i)))
            transform().SetPosition(slot->transform().position());
    }
}

void HeadActor::OnZoneStay(host::Collider& other) {
    const host::GameObject& door = other.gameObject();
    if (!door.CompareTag("Door") && !door.CompareTag("ArmorDoor")) return;
    if (OpenDoorActor* opener = door.GetComponent<OpenDoorActor>()) opener->Triggered();
}
