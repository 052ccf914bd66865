#include "host/physics/SplitBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cstddef>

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

struct RayTester : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayTester(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
};

struct AabbTester : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit AabbTester(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
};

int Depth(const btDbvtNode* n) {
    return !n ? 0 : n->isleaf() ? 1 : 1 + std::max(Depth(n->childs[0]), Depth(n->childs[1]));
}
}  // namespace

// A proxy of the second tree with its leaf. The leaf's box is the proxy's box grown by a margin
// and the way it moves, as Bullet's tree does it, so small moves change nothing.
struct SplitBroadphase::ApartProxy : btDbvtProxy {
    ApartProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
        : btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask) {
        node.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        node.parent = nullptr;
        node.childs[0] = nullptr;
        node.childs[1] = nullptr;  // a leaf
        node.data = this;
        leaf = &node;
        stage = 0;
    }
    btDbvtNode node;
    int index = 0;        // in apart_
    bool inTree = false;  // part of the last build
};

SplitBroadphase::SplitBroadphase(bool (*apart)(const btCollisionObject&))
    : apart_of_(apart), nextApartId_(kApartIds) {
    // Pairs are found in calculateOverlappingPairs alone: a moved leaf of the second tree must
    // never be tested against its own tree.
    main_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() {
    for (ApartProxy* p : apart_) delete p;
}

bool SplitBroadphase::IsApart(const btBroadphaseProxy* proxy) {
    return proxy->m_uniqueId > kApartIds;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    const auto* obj = static_cast<const btCollisionObject*>(userPtr);
    if (!obj || !apart_of_(*obj))
        return main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    auto* p = new ApartProxy(aabbMin, aabbMax, userPtr, group, mask);
    p->m_uniqueId = ++nextApartId_;
    p->index = static_cast<int>(apart_.size());
    apart_.push_back(p);
    rebuild_ = true;
    return p;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!IsApart(proxy)) {
        main_.destroyProxy(proxy, dispatcher);
        return;
    }
    auto* p = static_cast<ApartProxy*>(proxy);
    if (p->inTree) Unlink(&p->node);
    ApartProxy* last = apart_.back();
    apart_[static_cast<size_t>(p->index)] = last;
    last->index = p->index;
    apart_.pop_back();
    main_.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(p, dispatcher);
    delete p;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    if (!IsApart(proxy)) {
        main_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    auto* p = static_cast<ApartProxy*>(proxy);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (!p->node.volume.Contain(box)) {
        btDbvtVolume grown = box;
        if (Intersect(p->node.volume, box)) {
            // Moving: reach ahead the way it goes (a jump, having no way, gets its box as it is).
            btVector3 velocity = (p->m_aabbMax - p->m_aabbMin) / 2 * prediction_;
            const btVector3 delta = aabbMin - p->m_aabbMin;
            for (int i = 0; i < 3; ++i)
                if (delta[i] < 0) velocity[i] = -velocity[i];
            grown.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
            grown.SignedExpand(velocity);
        }
        p->node.volume = grown;
        if (p->inTree) Refit(&p->node);
    }
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    // Pairs of a moved object are dropped by the first tree's clean-up pass once the boxes part.
    // Each pass looks at a share of the pairs, so it runs on after the last move until it has
    // been round them all: a pair parted then is dropped although nothing moves any more.
    main_.m_needcleanup = true;
    const int pairs = main_.getOverlappingPairCache()->getNumOverlappingPairs();
    const int share = std::max(1, pairs * main_.m_cupdates / 100);
    cleanupPasses_ = (pairs + share - 1) / share + 1;
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    if (!IsApart(proxy)) {
        main_.getAabb(proxy, aabbMin, aabbMax);
        return;
    }
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    main_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (apart_.empty()) return;
    Ready();
    RayTester tester(rayCallback);
    walker_.rayTestInternal(root_, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                            rayCallback.m_lambda_max, aabbMin, aabbMax, stack_, tester);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    main_.aabbTest(aabbMin, aabbMax, callback);
    if (apart_.empty()) return;
    Ready();
    AabbTester tester(callback);
    walker_.collideTVNoStackAlloc(root_, btDbvtVolume::FromMM(aabbMin, aabbMax), stack_, tester);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (cleanupPasses_ > 0) {
        --cleanupPasses_;
        main_.m_needcleanup = true;
    }
    main_.calculateOverlappingPairs(dispatcher);
    if (apart_.empty()) return;
    // The second tree against both sets of the first; never against itself.
    Ready();
    CrossCollider collider(main_.getOverlappingPairCache());
    for (btDbvt& set : main_.m_sets)
        if (set.m_root) walker_.collideTTpersistentStack(root_, set.m_root, collider);
}

btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() {
    return main_.getOverlappingPairCache();
}
const btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() const {
    return main_.getOverlappingPairCache();
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    main_.getBroadphaseAabb(aabbMin, aabbMax);
    for (const ApartProxy* p : apart_) {
        aabbMin.setMin(p->node.volume.Mins());
        aabbMax.setMax(p->node.volume.Maxs());
    }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    main_.resetPool(dispatcher);
}

void SplitBroadphase::setVelocityPrediction(btScalar prediction) {
    main_.setVelocityPrediction(prediction);
    prediction_ = prediction;
}

int SplitBroadphase::apartDepth() {
    if (apart_.empty()) return 0;
    Ready();
    return Depth(root_);
}

void SplitBroadphase::Ready() {
    // Grown boxes keep the tree right but loosen it; once there were as many as there are leaves
    // a new build (n log n) costs no more than they did.
    if (rebuild_ || refits_ > static_cast<int>(apart_.size())) Build();
}

void SplitBroadphase::Build() {
    rebuild_ = false;
    refits_ = 0;
    nodes_.clear();
    root_ = nullptr;
    if (apart_.empty()) return;
    // Room for every inner node up front: the nodes point at each other.
    nodes_.reserve(apart_.size() - 1);
    buildScratch_.clear();
    for (ApartProxy* p : apart_) {
        p->inTree = true;
        buildScratch_.push_back(&p->node);
    }
    root_ = BuildRange(buildScratch_.data(), buildScratch_.data() + buildScratch_.size(), nullptr);
}

btDbvtNode* SplitBroadphase::BuildRange(btDbvtNode** first, btDbvtNode** last, btDbvtNode* parent) {
    const std::ptrdiff_t count = last - first;
    if (count == 1) {
        (*first)->parent = parent;
        return *first;
    }
    // Halves along the axis the centres spread most on; leaves on one spot still split in half.
    btVector3 lo = (*first)->volume.Center(), hi = lo;
    for (btDbvtNode** n = first + 1; n != last; ++n) {
        lo.setMin((*n)->volume.Center());
        hi.setMax((*n)->volume.Center());
    }
    const int axis = (hi - lo).maxAxis();
    btDbvtNode** middle = first + count / 2;
    // Ties go by the proxies' numbers: the standard libraries split equal keys each their own way,
    // and the tree's shape decides the order in which pairs reach the solver.
    std::nth_element(first, middle, last, [axis](const btDbvtNode* a, const btDbvtNode* b) {
        const btScalar ca = a->volume.Center()[axis], cb = b->volume.Center()[axis];
        if (ca != cb) return ca < cb;
        return static_cast<const btDbvtProxy*>(a->data)->m_uniqueId <
               static_cast<const btDbvtProxy*>(b->data)->m_uniqueId;
    });
    btDbvtNode& node = nodes_.emplace_back();
    node.parent = parent;
    node.childs[0] = BuildRange(first, middle, &node);
    node.childs[1] = BuildRange(middle, last, &node);
    Merge(node.childs[0]->volume, node.childs[1]->volume, node.volume);
    return &node;
}

void SplitBroadphase::Refit(btDbvtNode* leaf) {
    ++refits_;
    for (btDbvtNode* n = leaf->parent; n && !n->volume.Contain(leaf->volume); n = n->parent)
        Merge(n->volume, leaf->volume, n->volume);
}

void SplitBroadphase::Unlink(btDbvtNode* leaf) {
    btDbvtNode* parent = leaf->parent;
    leaf->parent = nullptr;
    if (!parent) {
        root_ = nullptr;  // it was the only leaf
        return;
    }
    btDbvtNode* sibling = parent->childs[0] == leaf ? parent->childs[1] : parent->childs[0];
    btDbvtNode* grand = parent->parent;
    sibling->parent = grand;
    if (!grand) {
        root_ = sibling;
    } else {
        grand->childs[grand->childs[0] == parent ? 0 : 1] = sibling;
    }
}

}  // namespace host
