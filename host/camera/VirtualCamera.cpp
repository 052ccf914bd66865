#include "host/camera/VirtualCamera.h"

#include "host/core/GameObject.h"

namespace host {

namespace {
uint64_t g_switchCounter = 0;
}

void VirtualCamera::OnEnabled() {
    liveSince_ = ++g_switchCounter;
    UpdatePose();
}

void VirtualCamera::UpdatePose() {
    Transform& t = transform();
    if (GameObject* f = follow.Get()) t.SetPosition(f->transform().position() + followOffset);
    if (GameObject* l = lookAt.Get()) {
        Vec3 d = l->transform().position() - t.position();
        if (d.sqrMagnitude() > 1e-8f) t.SetRotation(Quat::LookRotation(d));
    }
}

CameraPose VirtualCamera::pose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

}  // namespace host
