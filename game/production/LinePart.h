// What bodies, arms and legs do alike on the line: slide along their queue slots, settle at slot
// 0 and wait there, and, once the head at their montage point is ready, fly onto it. The merge
// destroys the loose part, shows the matching model inside the head, gives it its jolt and
// sparks, and moves the head on to the next head list.
#pragma once

#include <initializer_list>
#include <memory>

#include "game/common/FeelingManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/production/CameraFollowScript.h"
#include "game/production/HeadActor.h"
#include "host/core/World.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

namespace LinePart {

using ObjectList = Game::Managers::ProductionLineManager::ObjectList;
using Game::Managers::ProductionLineManager;

// What tells the three kinds apart at the merge.
struct Kind {
    // The fixed point the part flies to.
    host::Vec3 mergePoint;
    // The head's stage flag cleared at once, and the one set half a second later.
    bool HeadActor::*stageBefore;
    bool HeadActor::*stageAfter;
    // Where the spark shows, from the head.
    host::Vec3 sparkOffset;
    // The head's list before and after the merge, and the part's own list.
    ObjectList ProductionLineManager::*headsBefore;
    ObjectList ProductionLineManager::*headsAfter;
    ObjectList ProductionLineManager::*parts;
    // The legs append the head to its new list before the removals; the others after.
    bool appendFirst = false;
    // The body also shows its model's child 0 (the holder of the legs).
    bool showModelChild = false;
    // The head's flag telling it waits at the montage point for this part.
    bool HeadActor::*headReady = nullptr;
    // The part's own queue slots.
    ObjectList ProductionLineManager::*slots = nullptr;
    // Settles at slot 0 by sliding (bodies), else by one move (arms and legs); see Queue.
    bool settleBySliding = false;
};

inline constexpr float kMergeTime = 0.5f;
inline constexpr float kSparkLifetime = 1.0f;
inline constexpr float kStageDelay = 0.5f;
inline constexpr float kSettleTime = 0.5f;
inline constexpr float kWaitAtSlot = 1.0f;
inline constexpr float kSlide = 15.0f;

// The head first in the given list with its assembly state, or none (dead entries dropped).
inline HeadActor* FirstHead(ObjectList& heads) {
    host::GameObject* first = ProductionLineManager::Front(heads);
    return first ? first->GetComponent<HeadActor>() : nullptr;
}

// The part lands on the head: the loose part goes, the head's model shows with its jolt and
// sparks, and the head moves on to its next list (the first stage flag cleared here).
template <class Part>
void Land(Part& part, const host::Ref<HeadActor>& head, const host::Ref<host::GameObject>& model,
          const Kind& kind) {
    Sounds::Play(Sounds::Merge);
    host::World::Current().Destroy(part.gameObject());
    HeadActor* h = head.Get();
    host::GameObject* inner = model.Get();
    if (inner) {
        inner->SetActive(true);
        if (kind.showModelChild && !inner->children().empty()) inner->children()[0]->SetActive(true);
        if (host::Rigidbody* body = inner->GetComponent<host::Rigidbody>())
            body->AddForce(inner->transform().forward() * -4.0f, host::ForceMode::Impulse);
    }
    if (!h) return;
    h->*kind.stageBefore = false;
    host::Tween::PunchScale(h->gameObject(), host::Vec3(0.2f, 0.2f, 0.2f), 0.2f, 10, 1);
    if (inner) host::Tween::PunchScale(*inner, host::Vec3(0.3f, 0.3f, 0.3f), 0.2f, 10, 1);
    if (const auto* effects = Game::Managers::FeelingManager::Instance.Get())
        Game::Managers::FeelingManager::Show(effects->spark, h->transform().position() + kind.sparkOffset,
                                             kSparkLifetime);
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line) return;
    if (kind.appendFirst) (line->*kind.headsAfter).push_back(h->gameObjectRef());
    ProductionLineManager::Remove(line->*kind.headsBefore, h->gameObject());
    ProductionLineManager::Remove(line->*kind.parts, part.gameObject());
    if (!kind.appendFirst) (line->*kind.headsAfter).push_back(h->gameObjectRef());
}

// The merge: the part flies onto the head and lands, and kStageDelay later the head takes its
// next stage flag. The landing is the part's (it happens while the part lives, head or no head);
// the stage flag is the head's, and only follows a landing.
template <class Part>
void Merge(Part& part, HeadActor& fitted, const host::Ref<host::GameObject>& model, const Kind& kind) {
    part.merged = true;
    const host::Ref<HeadActor> head = &fitted;
    const auto landed = std::make_shared<bool>(false);
    Game::Managers::TimeManager::Steps(fitted)
        .Append(host::Tween::Move(part.gameObject(), kind.mergePoint, kMergeTime)
                    .SetEase(host::Ease::InExpo)
                    .SetOwner(part)
                    .OnComplete([&part, head, model, kind, landed] {
                        *landed = true;
                        Land(part, head, model, kind);
                    }))
        .AppendInterval(kStageDelay)
        .AppendCallback([head, kind, landed] {
            if (HeadActor* h = head.Get(); h && *landed) h->*kind.stageAfter = true;
        });
}

// Slides a part a step toward its queue slot.
inline void SlideTo(host::GameObject& part, const ObjectList& slots, size_t i) {
    const host::GameObject* slot = ProductionLineManager::Slot(slots, i);
    if (!slot) return;
    host::Transform& t = part.transform();
    const float step = host::World::Current().time().deltaTime * kSlide;
    t.SetPosition(CameraFollowScript::Slerp(t.position(), slot->transform().position(), step));
}

// The queue block; `index` is the part's place in its list (-1 when not in it). Bodies settle by
// sliding with a fresh one-second wait each frame; arms and legs by one half-second move and one
// wait.
template <class Part>
void Queue(Part& part, int index, const ObjectList& slots, bool settleBySliding) {
    if (index == 0) {
        if (part.ready) return;
        if (settleBySliding) {
            SlideTo(part.gameObject(), slots, 0);
            Game::Managers::TimeManager::After(part, kWaitAtSlot, [&part] {
                part.readytoheadmerge = true;
                part.ready = true;
            });
            return;
        }
        part.ready = true;
        const host::GameObject* slot = ProductionLineManager::Slot(slots, 0);
        if (!slot) return;
        Game::Managers::TimeManager::Steps(part)
            .Append(host::Tween::Move(part.gameObject(), slot->transform().position(), kSettleTime))
            .AppendInterval(kWaitAtSlot)
            .AppendCallback([&part] { part.readytoheadmerge = true; });
    } else if (index >= 1 && static_cast<size_t>(index) < ProductionLineManager::kFullLine) {
        SlideTo(part.gameObject(), slots, static_cast<size_t>(index));
    }
}

}  // namespace LinePart
