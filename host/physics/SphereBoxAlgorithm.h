// Sphere against box in closed form, keeping the one contact point such a pair has (Bullet's
// own version may hold a stale second point for a step and pays for point matching).
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace host {

class SphereBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                       const btCollisionObjectWrapper* b, bool swapped);
    ~SphereBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // swapped: the box comes first in the pair.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool boxFirst) { m_swapped = boxFirst; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;  // body 0 the sphere, body 1 the box
    bool swapped_ = false;
};

}  // namespace host
