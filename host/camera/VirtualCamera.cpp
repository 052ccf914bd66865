/*
 * Poses virtual cameras and keeps a per-world list of those switched on. OnEnabled stamps the
 * camera from a process-wide counter, lists it and poses it at once; OnDisabled takes it off
 * again. Live drops destroyed entries before handing out the list.
 */
#include "host/camera/VirtualCamera.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace host {

namespace {
uint64_t g_switchCounter = 0;

struct LiveCameras : WorldExtension {
    explicit LiveCameras(World&) {}
    std::vector<Ref<VirtualCamera>> list;
};
}  // namespace

const std::vector<Ref<VirtualCamera>>& VirtualCamera::Live(World& world) {
    auto& live = world.Extension<LiveCameras>().list;
    std::erase_if(live, [](const Ref<VirtualCamera>& c) { return !c.alive(); });
    return live;
}

void VirtualCamera::OnEnabled() {
    liveSince_ = ++g_switchCounter;
    auto& live = World::Current().Extension<LiveCameras>().list;
    // Switching on twice must not list the camera twice.
    if (std::find(live.begin(), live.end(), Ref<VirtualCamera>(this)) == live.end()) live.emplace_back(this);
    UpdatePose();
}

void VirtualCamera::OnDisabled() {
    // The world or its list may not exist here, and then there is nothing to remove.
    if (World* w = World::CurrentOrNull())
        if (LiveCameras* live = w->FindExtension<LiveCameras>())
            std::erase(live->list, Ref<VirtualCamera>(this));
}

void VirtualCamera::UpdatePose() {
    Transform& t = transform();
    if (GameObject* f = follow.Get()) t.SetPosition(f->transform().position() + followOffset);
    if (GameObject* l = lookAt.Get()) {
        Vec3 d = l->transform().position() - t.position();
        // Within 1e-4 units of the target the direction means little, so the old rotation stays.
        if (d.sqrMagnitude() > 1e-8f) t.SetRotation(Quat::LookRotation(d));
    }
}

CameraPose VirtualCamera::pose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

}  // namespace host
