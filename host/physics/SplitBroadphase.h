// The broadphase of a physics scene: two Bullet trees sharing one pair cache. Objects that never
// meet one another (moving kinematic bodies: robots, doors, limbs) live in a tree of their own,
// which is tested against the other tree but never against itself, so a crowd of them on one
// spot costs in proportion to its size rather than to its square.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

class btCollisionObject;

namespace host {

class SplitBroadphase : public btBroadphaseInterface {
public:
    // `apart` picks the objects of the second tree (given the object being added).
    explicit SplitBroadphase(bool (*apart)(const btCollisionObject&));
    ~SplitBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    void setVelocityPrediction(btScalar prediction);
    // Objects in the second tree, for tests.
    int apartCount() const { return apartCount_; }

private:
    btDbvtBroadphase& Owner(const btBroadphaseProxy* proxy);
    const btDbvtBroadphase& Owner(const btBroadphaseProxy* proxy) const;

    bool (*apart_)(const btCollisionObject&);
    btDbvtBroadphase main_;
    btDbvtBroadphase apart_tree_;
    int apartCount_ = 0;
};

}  // namespace host
