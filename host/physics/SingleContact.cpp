/*
 * Writes one contact point into a persistent manifold in one of two ways. Pairs with special
 * contact flags, a global contact callback or the bodies in the other order are handed to Bullet's
 * result object. The rest get a point built by hand, which overwrites a lone existing point in
 * place or starts the manifold afresh.
 */
#include "host/physics/SingleContact.h"

#include <btBulletCollisionCommon.h>

namespace host {

void SetSingleContact(btPersistentManifold& manifold, btManifoldResult& result, const btCollisionObject* a,
                      const btCollisionObject* b, const btVector3& normalOnB, const btVector3& pointOnB,
                      btScalar depth) {
    constexpr int kSpecialContacts =
        btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING | btCollisionObject::CF_HAS_FRICTION_ANCHOR;
    if (((a->getCollisionFlags() | b->getCollisionFlags()) & kSpecialContacts) || gContactAddedCallback ||
        manifold.getBody0() != a) {
        // Old points go first, so the result object cannot keep them beside the new one.
        manifold.clearManifold();
        result.setPersistentManifold(&manifold);
        result.addContactPoint(normalOnB, pointOnB, depth);
        return;
    }
    // Local points are in the objects' frames (a shape may be one part of a body's).
    btVector3 pointOnA = pointOnB + normalOnB * depth;
    btManifoldPoint pt(a->getWorldTransform().invXform(pointOnA), b->getWorldTransform().invXform(pointOnB),
                       normalOnB, depth);
    pt.m_positionWorldOnA = pointOnA;
    pt.m_positionWorldOnB = pointOnB;
    pt.m_combinedFriction = btManifoldResult::calculateCombinedFriction(a, b);
    pt.m_combinedRestitution = btManifoldResult::calculateCombinedRestitution(a, b);
    pt.m_combinedRollingFriction = btManifoldResult::calculateCombinedRollingFriction(a, b);
    pt.m_combinedSpinningFriction = btManifoldResult::calculateCombinedSpinningFriction(a, b);
    btPlaneSpace1(pt.m_normalWorldOnB, pt.m_lateralFrictionDir1, pt.m_lateralFrictionDir2);
    // Overwriting needs exactly one old point to inherit from; with none or several, the manifold
    // is emptied and the solver starts cold.
    if (manifold.getNumContacts() == 1) {
        manifold.replaceContactPoint(pt, 0);  // keeps the point's impulses and age
    } else {
        manifold.clearManifold();
        manifold.addManifoldPoint(pt);
    }
}

}  // namespace host
