#include "host/physics/SplitBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace host {

namespace {
// Proxies of the second tree are numbered from here on, so that the two trees' numbers (which
// the pair cache keys pairs by) never meet.
constexpr int kApartIds = 1 << 30;

// Offers each pair of overlapping leaves of the two trees to the shared pair cache.
struct CrossCollider : btDbvt::ICollide {
    btOverlappingPairCache* cache;
    explicit CrossCollider(btOverlappingPairCache* c) : cache(c) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        cache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    }
};
}  // namespace

SplitBroadphase::SplitBroadphase(bool (*apart)(const btCollisionObject&))
    : apart_(apart), apart_tree_(main_.getOverlappingPairCache()) {
    apart_tree_.m_gid = kApartIds;
    // Pairs are found in calculateOverlappingPairs alone: a moved leaf of the second tree must
    // never be tested against its own tree.
    main_.m_deferedcollide = true;
    apart_tree_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() = default;

btDbvtBroadphase& SplitBroadphase::Owner(const btBroadphaseProxy* proxy) {
    return proxy->m_uniqueId > kApartIds ? apart_tree_ : main_;
}
const btDbvtBroadphase& SplitBroadphase::Owner(const btBroadphaseProxy* proxy) const {
    return proxy->m_uniqueId > kApartIds ? apart_tree_ : main_;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    const auto* obj = static_cast<const btCollisionObject*>(userPtr);
    if (obj && apart_(*obj)) {
        ++apartCount_;
        return apart_tree_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    }
    return main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (proxy->m_uniqueId > kApartIds) --apartCount_;
    Owner(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    btDbvtBroadphase& owner = Owner(proxy);
    owner.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Pairs of a moved object of the second tree are dropped by the first tree's clean-up pass
    // once the boxes part.
    if (&owner == &apart_tree_) main_.m_needcleanup = true;
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    Owner(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    main_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (apartCount_ > 0) apart_tree_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    main_.aabbTest(aabbMin, aabbMax, callback);
    if (apartCount_ > 0) apart_tree_.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    main_.calculateOverlappingPairs(dispatcher);
    if (apartCount_ == 0) return;
    // The second tree against both sets of the first; never against itself. Its own staging is
    // never run, so all its leaves stay in its dynamic set.
    btDbvt& apart = apart_tree_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    apart.optimizeIncremental(1 + apart.m_leaves / 100);
    CrossCollider collider(main_.getOverlappingPairCache());
    for (btDbvt& set : main_.m_sets)
        if (set.m_root && apart.m_root) apart.collideTTpersistentStack(apart.m_root, set.m_root, collider);
}

btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() {
    return main_.getOverlappingPairCache();
}
const btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() const {
    return main_.getOverlappingPairCache();
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    main_.getBroadphaseAabb(aabbMin, aabbMax);
    if (apartCount_ == 0) return;
    btVector3 lo, hi;
    apart_tree_.getBroadphaseAabb(lo, hi);
    aabbMin.setMin(lo);
    aabbMax.setMax(hi);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    main_.resetPool(dispatcher);
    apart_tree_.resetPool(dispatcher);
}

void SplitBroadphase::setVelocityPrediction(btScalar prediction) {
    main_.setVelocityPrediction(prediction);
    apart_tree_.setVelocityPrediction(prediction);
}

}  // namespace host
