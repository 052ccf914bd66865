/*
 * Works out world poses on demand from the local pose and the parent chain; each getter fills one
 * kept value and sets its bit in cached_. Setters store only local values, converting world input
 * through the parent, then clear the kept values here and below. Hierarchy queries walk the
 * owner's parent and child links, while reparenting goes to the current World.
 */
#include "host/core/Transform.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace host {

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

void Transform::DropCached() {
    cached_ = 0;
    for (GameObject* ch : owner_->children_) {
        Transform& t = ch->transform_;
        if (t.cached_ == 0) continue;
        t.changeStamp_ = stampCounter_;
        // The hook runs before t's kept pose is dropped, so a pose read inside it could be the old
        // one.
        if (t.watchTag_ != 0) watchHook_(t);
        t.DropCached();
    }
}

Vec3 Transform::position() const {
    if (!(cached_ & kPosition)) {
        Transform* p = parent();
        worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
        cached_ |= kPosition;
    }
    return worldPosition_;
}

void Transform::SetPosition(Vec3 pos) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const {
    if (!(cached_ & kRotation)) {
        Transform* p = parent();
        // Normalizing at each level keeps rounding errors from building up down a deep hierarchy.
        worldRotation_ = p ? (p->rotation() * localRotation_).normalized() : localRotation_;
        cached_ |= kRotation;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quat q) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    localRotation_ = p ? (p->rotation().inverse() * q).normalized() : q.normalized();
    Changed();
}

Vec3 Transform::lossyScale() const {
    if (!(cached_ & kScale)) {
        Transform* p = parent();
        worldScale_ = p ? Scale(p->lossyScale(), localScale_) : localScale_;
        cached_ |= kScale;
    }
    return worldScale_;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (!(cached_ & kMatrix)) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        cached_ |= kMatrix;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    if (!(cached_ & kInverse)) {
        worldInverse_ = localToWorldMatrix().inverse();
        cached_ |= kInverse;
    }
    return worldInverse_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

// An empty path gives this transform. The first child with a matching name is taken without
// backtracking: if two children are "A" and only the second holds "B", "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* ch : cur->owner_->children_)
            if (ch->name_ == head) {
                next = &ch->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::Current().SetParent(*owner_, parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    if (!owner_->parent_) return 0;
    auto& sib = owner_->parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), owner_) - sib.begin());
}

// The index counts positions after the owner is taken out: in [a, b, c], moving a to 1 gives [b,
// a, c]. Clamping after the erase makes a too large index mean the end. Does nothing without a
// parent.
void Transform::SetSiblingIndex(int index) {
    if (!owner_->parent_) return;
    auto& sib = owner_->parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), owner_));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, owner_);
}

Transform& Transform::root() {
    GameObject* o = owner_;
    while (o->parent_) o = o->parent_;
    return o->transform_;
}

}  // namespace host
