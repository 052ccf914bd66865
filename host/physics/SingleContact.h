// Keeps a contact manifold at one point: the closed-form collision tests write their point with
// this, carrying over last step's impulses so the solver starts warm.
#pragma once

#include <LinearMath/btVector3.h>

class btPersistentManifold;
class btCollisionObject;
class btManifoldResult;

namespace host {

// `a` and `b` are the manifold's body 0 and body 1; the normal points from b towards a, the point
// lies on b, depth is negative while they overlap. Cases Bullet treats specially (contact
// callbacks, friction anchors, soft contacts) go through `result` instead.
void SetSingleContact(btPersistentManifold& manifold, btManifoldResult& result, const btCollisionObject* a,
                      const btCollisionObject* b, const btVector3& normalOnB, const btVector3& pointOnB,
                      btScalar depth);

}  // namespace host
