#include "host/camera/CameraBrain.h"

#include "host/camera/Camera.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace host {

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : VirtualCamera::Live(World::Current())) {
        VirtualCamera* v = ref.Get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->liveSince() > best->liveSince()))
            best = v;
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || duration_ <= 0) return 1;
    return Clamp01(elapsed_ / duration_);
}

CameraPose CameraBrain::Current() const {
    CameraPose p{transform().position(), transform().rotation(), 60};
    if (Camera* c = GetComponent<Camera>()) p.fieldOfView = c->fieldOfView;
    return p;
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* c = GetComponent<Camera>()) c->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Step(float dt) {
    VirtualCamera* next = ChooseLive();
    if (next != live_.Get() || (hasLive_ && !live_.alive() && next)) {
        if (!hasLive_ || blendStyle == CameraBlendStyle::Cut || blendTime <= 0) {
            blending_ = false;
        } else {
            from_ = Current();  // mid-blend: from the view as it stands
            elapsed_ = 0;
            duration_ = blendTime;
            blending_ = true;
        }
        live_ = next;
        hasLive_ = next != nullptr;
    }
    VirtualCamera* v = live_.Get();
    if (!v) return;  // nothing switched on: the camera stays where it is
    CameraPose target = v->pose();
    // A view that is not a place (a target far out of range) is skipped, the camera holding its
    // last good pose; a blend from a broken pose cuts to the target.
    if (!target.finite()) return;
    if (blending_ && !from_.finite()) blending_ = false;
    if (!blending_) {
        Apply(target);
        return;
    }
    elapsed_ += dt;
    float t = blendProgress();
    float w = blendStyle == CameraBlendStyle::EaseInOut ? t * t * (3 - 2 * t) : t;
    Apply(CameraPose::Blend(from_, target, w));
    if (t >= 1) blending_ = false;
}

void CameraBrain::OnLateTick() {
    const Time& time = World::Current().time();
    Step(ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace host
