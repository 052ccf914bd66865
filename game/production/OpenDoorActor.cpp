#include "game/production/OpenDoorActor.h"

#include "game/common/TimeManager.h"
#include "host/tween/Tween.h"
#include "shell/Sounds.h"

using Game::Managers::TimeManager;

namespace {
constexpr float kDrop = 10;
constexpr float kMoveTime = 1;
constexpr float kOpenTime = 2.5f;
}  // namespace

void OpenDoorActor::MB_Begin() {
    doorPos = transform().position();
}

void OpenDoorActor::Triggered() {
    Sounds::Play(Sounds::Door);
    host::Tween::Move(gameObject(), doorPos - host::Vec3(0, kDrop, 0), kMoveTime)
        .SetOwner(*this)
        .OnComplete([this] {
            TimeManager::After(*this, kOpenTime,
                               [this] { host::Tween::Move(gameObject(), doorPos, kMoveTime); });
        });
}
