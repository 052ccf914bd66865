// Position, rotation and scale of a scene object, local to its parent and in the world.
// The world pose is worked out on first use and kept until this transform or one of its parents
// changes; every change also gives the transform a new change stamp, so that whoever mirrors the
// pose (the physics) can tell cheaply whether it moved since it last looked.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/core/Math.h"

namespace host {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation_ = Quat::Euler(deg);
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    // World scale, ignoring rotation skew.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg)); }

    // Rises whenever the world pose may have changed (this transform's or a parent's local pose,
    // or its parent). Stamps only grow and are shared by all transforms: one read before the
    // pose is looked at tells, compared later, whether it changed since.
    uint64_t changeStamp() const { return changeStamp_; }
    static uint64_t currentStamp() { return stampCounter_; }

    // A mirror of scene objects (the physics) watches the transforms of the objects it follows:
    // a change that gives a watched transform a new stamp calls the watch hook with it, and so
    // does NotifyWatcher (something else the mirror follows changed: the object's layer, a
    // setting of a component on it). A parent's change reaches a descendant only while that one
    // keeps a world pose, as its stamp does; the mirror reads the pose when it follows a call, so
    // it misses none. One hook for the program; it finds the mirror of the transform's world.
    // The tag is the watcher's own (which of its records follows this transform); 0: unwatched.
    bool watched() const { return watchTag_ != 0; }
    uint32_t watchTag() const { return watchTag_; }
    void SetWatchTag(uint32_t tag) { watchTag_ = tag; }
    void NotifyWatcher() {
        if (watchTag_ != 0) watchHook_(*this);
    }
    static void SetWatchHook(void (*hook)(Transform&)) { watchHook_ = hook; }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by relative path "A/B/C" of child names, or nullptr.
    Transform* Find(std::string_view path) const;
    // Reparents; keeps the world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform& root();

private:
    friend class World;

    // What of the world pose is worked out and kept (bits of cached_).
    enum : uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kScale = 16 };

    // The local pose or the parent changed: the kept world pose of this transform and of its
    // descendants is dropped. A transform with nothing kept has had nothing read since its last
    // stamp, and nor have its descendants (reading one reads its parents), so the walk stops there.
    void Changed() {
        changeStamp_ = ++stampCounter_;
        if (watchTag_ != 0) watchHook_(*this);
        if (cached_ != 0) DropCached();
    }
    void DropCached();

    // What a move writes and checks comes first, in reach of the owner's parent link just before
    // the transform (GameObject keeps it there): a tween or a body moving an object touches one
    // or two cache lines of it.
    GameObject* owner_;
    Vec3 localPosition_{};
    uint64_t changeStamp_ = ++stampCounter_;
    mutable uint8_t cached_ = 0;
    uint32_t watchTag_ = 0;
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_ = Vec3::one();
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;

    static inline uint64_t stampCounter_ = 0;
    static void IgnoreChange(Transform&) {}
    static inline void (*watchHook_)(Transform&) = &IgnoreChange;
};

}  // namespace host
