#include "host/physics/AlignedBoxBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "host/physics/SingleContact.h"

namespace host {

namespace {

// Static, kinematic or a body whose rotation is frozen: contact forces cannot turn it, so where
// on the touching faces it is pushed makes no difference.
bool CannotTurn(const btCollisionObject* obj) {
    if (obj->isStaticOrKinematicObject()) return true;
    const btRigidBody* body = btRigidBody::upcast(obj);
    return body && body->getAngularFactor().isZero();
}

// Expresses `b`'s axes in `a`'s frame; true when every axis of b lies along one axis of a.
bool Aligned(const btMatrix3x3& a, const btMatrix3x3& b, btMatrix3x3& rel) {
    rel = a.transposeTimes(b);
    constexpr btScalar kTolerance = 1e-5f;
    for (int j = 0; j < 3; ++j) {
        int ones = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar v = std::fabs(rel[i][j]);
            if (v > 1 - kTolerance) {
                ++ones;
            } else if (v > kTolerance) {
                return false;
            }
        }
        if (ones != 1) return false;
    }
    return true;
}

}  // namespace

AlignedBoxBoxAlgorithm::AlignedBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b) {
    if (m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject()))
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
}

AlignedBoxBoxAlgorithm::~AlignedBoxBoxAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void AlignedBoxBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void AlignedBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                              const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                                              btManifoldResult* result) {
    if (!manifold_) return;
    auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
    auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    result->setPersistentManifold(manifold_);
    btMatrix3x3 rel;
    if (!CannotTurn(a->getCollisionObject()) || !CannotTurn(b->getCollisionObject()) ||
        !Aligned(ta.getBasis(), tb.getBasis(), rel)) {
        // The general test, as Bullet's own box-box algorithm runs it.
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = ta;
        input.m_transformB = tb;
        btBoxBoxDetector detector(boxA, boxB);
        detector.getClosestPoints(input, *result, info.m_debugDraw);
        result->refreshContactPoints();
        return;
    }
    // Everything in a's frame, where both boxes are axis-aligned.
    const btVector3 ha = boxA->getHalfExtentsWithMargin();
    const btVector3 hbOwn = boxB->getHalfExtentsWithMargin();
    btVector3 hb(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        hb[i] = std::fabs(rel[i][0]) * hbOwn[0] + std::fabs(rel[i][1]) * hbOwn[1] +
                std::fabs(rel[i][2]) * hbOwn[2];
    const btVector3 d = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();  // a^T (ob - oa)
    // Overlap along each axis (negative: a gap); the contact is across the axis of least overlap.
    btVector3 overlap;
    int axis = 0;
    int gaps = 0;
    for (int i = 0; i < 3; ++i) {
        overlap[i] = ha[i] + hb[i] - std::fabs(d[i]);
        if (overlap[i] < 0) ++gaps;
        if (overlap[i] < overlap[axis]) axis = i;
    }
    const btScalar depth = -overlap[axis];
    if (gaps > 1 || depth > manifold_->getContactBreakingThreshold()) {
        manifold_->clearManifold();
        return;
    }
    // The point on b's face towards a, at the middle of where the faces overlap.
    btScalar side = d[axis] >= 0 ? btScalar(1) : btScalar(-1);
    btVector3 onB(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (i == axis) {
            onB[i] = d[i] - side * hb[i];
        } else {
            btScalar lo = std::max(-ha[i], d[i] - hb[i]);
            btScalar hi = std::min(ha[i], d[i] + hb[i]);
            onB[i] = (lo + hi) * btScalar(0.5);
        }
    }
    btVector3 normalOnB = ta.getBasis().getColumn(axis) * -side;  // from b towards a
    btVector3 pointOnB = ta * onB;
    SetSingleContact(*manifold_, *result, a->getCollisionObject(), b->getCollisionObject(), normalOnB,
                     pointOnB, depth);
}

btCollisionAlgorithm* AlignedBoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(AlignedBoxBoxAlgorithm));
    return new (mem) AlignedBoxBoxAlgorithm(ci, a, b);
}

}  // namespace host
