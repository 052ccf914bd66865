/*
 * Animates a marker with two tweens on separate objects: the parent's scale for the pop-in and
 * this object's own height for an endless bob, so neither disturbs the other.
 */
#include "game/player/TutorialArrow.h"

#include "host/core/GameObject.h"
#include "host/tween/Tween.h"

void TutorialArrow::OnEnabled() {
    host::GameObject* holder = gameObject().parent();
    if (!holder) return;
    // Starting from zero makes the pop-in play again whenever the arrow is re-enabled.
    holder->transform().SetLocalScale(host::Vec3::zero());
    host::Tween::Scale(*holder, bigArrow ? 2.3f : 1.0f, 0.5f).SetEase(host::Ease::OutBack).SetOwner(*this);
}

void TutorialArrow::OnBegin() {
    if (host::GameObject* holder = gameObject().parent())
        host::Tween::Scale(*holder, 1.0f, 0.5f).SetEase(host::Ease::OutBack).SetOwner(*this);
    host::Tween::LocalMoveY(gameObject(), moveY, duration)
        .SetLoops(host::Tween::kInfiniteLoops, host::LoopType::Yoyo)
        .SetEase(host::Ease::InOutQuad)
        .SetOwner(*this);
}
