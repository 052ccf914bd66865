// The broadphase of a physics scene: a Bullet tree for most objects, and a box tree of its own for
// objects that never meet one another (moving kinematic bodies: robots, doors, limbs), sharing one
// pair cache. The second tree is tested against the first but never against itself, and it is
// built top down, halving its leaves at every level, so a crowd of them on one spot (where Bullet's
// incremental tree grows into a list) costs in proportion to its size rather than to its square.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

class btCollisionObject;

namespace host {

class SplitBroadphase : public btBroadphaseInterface {
public:
    // `apart` picks the objects of the second tree (given the object being added).
    explicit SplitBroadphase(bool (*apart)(const btCollisionObject&));
    ~SplitBroadphase() override;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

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
    int apartCount() const { return static_cast<int>(apart_.size()); }
    // Levels of the second tree as the next query finds it (0 when empty), for tests.
    int apartDepth();

private:
    struct ApartProxy;
    static bool IsApart(const btBroadphaseProxy* proxy);
    // Brings the second tree up to date before it is walked: built afresh when leaves came or
    // went since the last build, or when its boxes grew loose.
    void Ready();
    void Build();
    btDbvtNode* BuildRange(btDbvtNode** first, btDbvtNode** last, btDbvtNode* parent);
    // Grows the boxes above a leaf whose box grew.
    void Refit(btDbvtNode* leaf);
    // Takes a leaf out of the built tree (its parent node is left unused until the next build).
    void Unlink(btDbvtNode* leaf);

    bool (*apart_of_)(const btCollisionObject&);
    btDbvtBroadphase main_;
    btScalar prediction_ = 0;  // as Bullet's tree starts
    int nextApartId_;
    std::vector<ApartProxy*> apart_;  // every proxy of the second tree
    std::vector<btDbvtNode> nodes_;   // the inner nodes of the last build
    std::vector<btDbvtNode*> buildScratch_;
    btDbvtNode* root_ = nullptr;
    bool rebuild_ = false;
    int refits_ = 0;         // boxes grown since the last build
    int cleanupPasses_ = 0;  // passes of the first tree's pair clean-up still owed to moves here
    btDbvt walker_;          // an empty Bullet tree whose walks run over the second tree
    btNodeStack stack_;
};

}  // namespace host
