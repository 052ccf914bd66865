/*
 * Finds the contact between a sphere and a box in the box's own frame, where the nearest core
 * point is the sphere's centre clamped to the half extents. The offset between the two gives
 * normal and depth, which go back to world space and into the one manifold. That manifold is taken
 * at construction and released at destruction.
 */
#include "host/physics/SphereBoxAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "host/physics/SingleContact.h"

namespace host {

SphereBoxAlgorithm::SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                       bool swapped)
    : btActivatingCollisionAlgorithm(ci, a, b), swapped_(swapped) {
    // The sphere becomes body 0 whichever way the pair comes, which fixes the normal's direction
    // as box to sphere.
    const btCollisionObject* sphere = (swapped ? b : a)->getCollisionObject();
    const btCollisionObject* box = (swapped ? a : b)->getCollisionObject();
    // If the dispatcher rules the pair out, manifold_ stays null and the other methods skip their
    // work.
    if (m_dispatcher->needsCollision(sphere, box)) manifold_ = m_dispatcher->getNewManifold(sphere, box);
}

SphereBoxAlgorithm::~SphereBoxAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                          const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                          btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = swapped_ ? b : a;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? a : b;
    btScalar radius = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape())->getRadius();
    auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    // The box is its inner core rounded by its margin, as Bullet treats it.
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    const btScalar margin = box->getMargin();
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btVector3 centre = boxPose.invXform(sphereWrap->getWorldTransform().getOrigin());
    btVector3 closest(std::clamp(centre.x(), -half.x(), half.x()),
                      std::clamp(centre.y(), -half.y(), half.y()),
                      std::clamp(centre.z(), -half.z(), half.z()));
    const btScalar touch = radius + margin;
    // Between touch and reach the contact is kept with a positive depth, though the surfaces are
    // apart.
    const btScalar reach = touch + manifold_->getContactBreakingThreshold();
    btVector3 normal = centre - closest;
    btScalar dist2 = normal.length2();
    if (dist2 > reach * reach) {
        // Drops last step's point, which would otherwise outlive the separation.
        manifold_->clearManifold();
        return;
    }
    btScalar distance;
    // The offset is too short here to give a direction by division.
    if (dist2 <= SIMD_EPSILON) {
        // The centre inside the core: out through the nearest face.
        int axis = 0;
        btScalar best = BT_LARGE_FLOAT;
        btScalar side = 1;
        for (int i = 0; i < 3; ++i) {
            // With half extents of 1 and centre (0.9, 0, 0), toPlus on x wins with 0.1, so the
            // normal is +x and distance -0.1. On a tie the strict comparison keeps the first face
            // tested.
            btScalar toPlus = half[i] - centre[i], toMinus = centre[i] + half[i];
            if (toPlus < best) {
                best = toPlus;
                axis = i;
                side = 1;
            }
            if (toMinus < best) {
                best = toMinus;
                axis = i;
                side = -1;
            }
        }
        normal.setZero();
        normal[axis] = side;
        closest = centre;
        closest[axis] = side * half[axis];
        distance = -best;
    } else {
        distance = std::sqrt(dist2);
        normal /= distance;
    }
    // The point moves out from the core to the rounded surface; the normal is a direction, so it
    // gets the rotation without the translation.
    btVector3 pointOnBox = boxPose(closest + normal * margin);
    btVector3 normalOnBox = boxPose.getBasis() * normal;  // from the box towards the sphere
    // Radius 0.5 and margin 0.04 give touch 0.54, so a distance of 0.5 makes depth -0.04, an
    // overlap.
    SetSingleContact(*manifold_, *result, sphereWrap->getCollisionObject(), boxWrap->getCollisionObject(),
                     normalOnBox, pointOnBox, distance - touch);
}

btCollisionAlgorithm* SphereBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    // The memory belongs to the dispatcher, hence placement new.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
    return new (mem) SphereBoxAlgorithm(ci, a, b, m_swapped);
}

}  // namespace host
