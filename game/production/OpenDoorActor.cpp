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
    // The rise is made when the wait ends, not put in the chain: a move in a chain starts in the
    // frame its turn comes and reads the door's height there, one frame before a move made then,
    // and the rises of overlapping triggers read each other's heights.
    TimeManager::Steps(*this)
        .Append(host::Tween::Move(gameObject(), doorPos - host::Vec3(0, kDrop, 0), kMoveTime))
        .AppendInterval(kOpenTime)
        .AppendCallback([this] { host::Tween::Move(gameObject(), doorPos, kMoveTime); });
}
