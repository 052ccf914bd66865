/*
 * Keeps an agent's destination and arrival state between frames, while the PathGraph it is
 * attached to does the walking. A request only sets fields here; the graph's next Step sends it to
 * the crowd and writes back status, remaining way and arrival.
 */
#include "host/nav/NavAgentBase.h"

#include "host/core/World.h"
#include "host/nav/NavSystem.h"

namespace host {

NavAgentBase::~NavAgentBase() {
    // The graph holds raw pointers to its agents, which would dangle otherwise.
    if (attached_) attached_->Detach(*this);
    if (World* w = World::CurrentOrNull())
        if (NavSystem* s = NavSystem::Find(*w)) s->Remove(*this);
}

void NavAgentBase::OnEnabled() {
    NavSystem::Of(World::Current()).Add(*this);
}

void NavAgentBase::OnDisabled() {
    // Leaves the crowd; the destination stays for when it is enabled again.
    if (attached_) attached_->Detach(*this);
    if (NavSystem* s = NavSystem::Find(World::Current())) s->Remove(*this);
    velocity_ = {};
}

bool NavAgentBase::pathPending() const {
    if (needsRequest_ && hasDestination_) return true;
    return pathPendingInCrowd_;
}

float NavAgentBase::remainingDistance() const {
    if (!hasDestination_) return 0;
    if (pathPending()) return Distance(transform().position(), destination_);
    if (!remainingWhole_ && attached_) {
        // The frame's update counted the far part of a long way as straight; measure it now.
        remaining_ = attached_->RemainingPath(*this);
        // Cached, so repeated calls measure once until Step writes a new value.
        remainingWhole_ = true;
    }
    return remaining_;
}

void NavAgentBase::Warp(Vec3 p) {
    transform().SetPosition(p);
    if (attached_) attached_->Readd(*this);
}

void NavAgentBase::RequestDestination(Vec3 p) {
    // Squared, so a repeat within 0.001 is ignored and does not undo an arrival.
    if (hasDestination_ && (p - destination_).sqrMagnitude() < 1e-6f) return;
    destination_ = p;
    hasDestination_ = true;
    needsRequest_ = true;
    arrived_ = false;
    stillFor_ = 0;
    blockedAt_ = -1;
}

// The crowd itself is halted by the next Step, which finds no destination.
void NavAgentBase::ClearDestination() {
    hasDestination_ = false;
    needsRequest_ = false;
    arrived_ = false;
    remaining_ = 0;
    remainingWhole_ = true;
    status_ = PathStatus::Invalid;
}

}  // namespace host
