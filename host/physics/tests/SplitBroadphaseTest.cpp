// The split broadphase: the second tree (objects that never meet one another) stays shallow when
// its objects stand on one spot, and still finds its pairs with the first tree, its rays and its
// boxes as the objects come, move and go.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "host/physics/SplitBroadphase.h"

namespace host {
namespace {

constexpr int kApartTag = 7;

bool Apart(const btCollisionObject& o) {
    return o.getUserIndex() == kApartTag;
}

class SplitBroadphaseTest : public ::testing::Test {
protected:
    SplitBroadphaseTest() : dispatcher(&config), broad(Apart) { broad.setVelocityPrediction(0.5f); }
    ~SplitBroadphaseTest() override {
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) broad.destroyProxy(o->getBroadphaseHandle(), &dispatcher);
    }

    btBroadphaseProxy* Add(btVector3 centre, btVector3 half, bool apart) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setUserIndex(apart ? kApartTag : 0);
        btBroadphaseProxy* p =
            broad.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE, &o, 1, -1, &dispatcher);
        o.setBroadphaseHandle(p);
        return p;
    }
    void Move(btBroadphaseProxy* p, btVector3 centre, btVector3 half) {
        broad.setAabb(p, centre - half, centre + half, &dispatcher);
    }
    void Remove(btBroadphaseProxy* p) {
        static_cast<btCollisionObject*>(p->m_clientObject)->setBroadphaseHandle(nullptr);
        broad.destroyProxy(p, &dispatcher);
    }
    // The pair cache after a few passes (the first tree drops parted pairs a share at a time).
    std::set<std::pair<int, int>> Pairs(int passes = 1) {
        for (int i = 0; i < passes; ++i) broad.calculateOverlappingPairs(&dispatcher);
        std::set<std::pair<int, int>> out;
        btBroadphasePairArray& pairs = broad.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            int a = pairs[i].m_pProxy0->m_uniqueId, b = pairs[i].m_pProxy1->m_uniqueId;
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
    int Levels(int n) const { return 1 + static_cast<int>(std::ceil(std::log2(static_cast<double>(n)))); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    SplitBroadphase broad;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST_F(SplitBroadphaseTest, ACrowdOnOneSpotKeepsAShallowTreeAndMeetsTheOtherTreeOnly) {
    const btVector3 half(0.5f, 1, 0.5f);
    btBroadphaseProxy* floor = Add({0, -1, 0}, {20, 0.5f, 20}, false);
    constexpr int kCrowd = 2000;
    std::vector<btBroadphaseProxy*> crowd;
    for (int i = 0; i < kCrowd; ++i) crowd.push_back(Add({0, 0, 0}, half, true));
    EXPECT_EQ(broad.apartCount(), kCrowd);
    // Bullet's own tree puts leaves of one spot one below the other, as deep as there are leaves.
    EXPECT_LE(broad.apartDepth(), Levels(kCrowd));
    std::set<std::pair<int, int>> pairs = Pairs();
    EXPECT_EQ(pairs.size(), size_t(kCrowd)) << "each with the floor, none with each other";
    for (btBroadphaseProxy* p : crowd) EXPECT_TRUE(pairs.count({floor->m_uniqueId, p->m_uniqueId}));

    // Pushed apart a little, again and again, as a crowd that spreads out: still shallow.
    for (int round = 1; round <= 5; ++round) {
        for (int i = 0; i < kCrowd; ++i) {
            const float a = 0.618f * static_cast<float>(i), r = 0.1f * static_cast<float>(round);
            Move(crowd[size_t(i)], {r * std::cos(a), 0, r * std::sin(a)}, half);
        }
        broad.calculateOverlappingPairs(&dispatcher);
        EXPECT_LE(broad.apartDepth(), Levels(kCrowd)) << "round " << round;
    }
    // Half of them leave the world: the rest keep their pairs and the tree stays shallow.
    for (int i = 0; i < kCrowd; i += 2) Remove(crowd[size_t(i)]);
    EXPECT_EQ(broad.apartCount(), kCrowd / 2);
    EXPECT_LE(broad.apartDepth(), Levels(kCrowd));
    EXPECT_EQ(Pairs().size(), size_t(kCrowd / 2));
}

TEST_F(SplitBroadphaseTest, PairsRaysAndBoxesFollowTheSecondTreeAsItsObjectsMove) {
    const btVector3 half(0.5f, 0.5f, 0.5f);
    btBroadphaseProxy* wall = Add({0, 0, 0}, {1, 3, 3}, false);
    btBroadphaseProxy* near = Add({1, 0, 0}, half, true);
    btBroadphaseProxy* far = Add({10, 0, 0}, half, true);
    btBroadphaseProxy* other = Add({1, 0, 1}, half, true);
    EXPECT_EQ(Pairs(), (std::set<std::pair<int, int>>{{wall->m_uniqueId, near->m_uniqueId},
                                                      {wall->m_uniqueId, other->m_uniqueId}}));

    // The far one walks into the wall (in small steps), the near one jumps away.
    for (float x = 9.5f; x > 1.4f; x -= 0.5f) {
        Move(far, {x, 0, 0}, half);
        broad.calculateOverlappingPairs(&dispatcher);
    }
    Move(near, {30, 0, 0}, half);
    EXPECT_EQ(Pairs(20), (std::set<std::pair<int, int>>{{wall->m_uniqueId, far->m_uniqueId},
                                                        {wall->m_uniqueId, other->m_uniqueId}}));

    struct Seen : btBroadphaseRayCallback {  // also a box callback
        std::set<int> ids;
        bool process(const btBroadphaseProxy* p) override {
            ids.insert(p->m_uniqueId);
            return true;
        }
    };
    // A ray along the x axis from beyond the jumped one back to the wall's far side.
    Seen ray;
    const btVector3 from(40, 0, 0), to(-5, 0, 0);
    btVector3 dir = (to - from).normalized();
    ray.m_rayDirectionInverse = btVector3(1 / dir.x(), BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    ray.m_signs[0] = ray.m_rayDirectionInverse[0] < 0;
    ray.m_signs[1] = ray.m_signs[2] = 0;
    ray.m_lambda_max = dir.dot(to - from);
    broad.rayTest(from, to, ray);
    EXPECT_EQ(ray.ids, (std::set<int>{wall->m_uniqueId, near->m_uniqueId, far->m_uniqueId}))
        << "the one beside the ray's line is not on it";

    Seen box;
    broad.aabbTest({0.8f, -1, 0.8f}, {2, 1, 2}, box);
    EXPECT_EQ(box.ids, (std::set<int>{wall->m_uniqueId, far->m_uniqueId, other->m_uniqueId}));

    Remove(far);
    EXPECT_EQ(Pairs(), (std::set<std::pair<int, int>>{{wall->m_uniqueId, other->m_uniqueId}}));
    Seen after;
    broad.aabbTest({-100, -100, -100}, {100, 100, 100}, after);
    EXPECT_EQ(after.ids, (std::set<int>{wall->m_uniqueId, near->m_uniqueId, other->m_uniqueId}));
}

// The order in which pairs reach the pair cache (and so the solver) depends on the tree's shape:
// a crowd on one spot must build the same tree whatever order its list holds them in, as
// different standard libraries split equal keys differently.
TEST(SplitBroadphaseOrder, ACrowdOnOneSpotGivesItsPairsInOneOrderWhateverItsListsOrder) {
    auto run = [](const std::vector<int>& removeOrder) {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        SplitBroadphase broad(Apart);
        std::vector<std::unique_ptr<btCollisionObject>> objects;
        std::vector<btBroadphaseProxy*> proxies;
        auto add = [&](btVector3 centre, btVector3 half, bool apart) {
            objects.push_back(std::make_unique<btCollisionObject>());
            objects.back()->setUserIndex(apart ? kApartTag : 0);
            proxies.push_back(broad.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE,
                                                objects.back().get(), 1, -1, &dispatcher));
        };
        add({0, -1, 0}, {20, 0.5f, 20}, false);
        for (int i = 0; i < 40; ++i) add({0, 0, 0}, {0.5f, 1, 0.5f}, true);
        // Leaving members swap the last one into their place: the list's order follows who left when.
        for (int i : removeOrder) {
            broad.destroyProxy(proxies[size_t(i)], &dispatcher);
            proxies[size_t(i)] = nullptr;
        }
        broad.calculateOverlappingPairs(&dispatcher);
        std::vector<std::pair<int, int>> order;
        btBroadphasePairArray& pairs = broad.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            order.push_back({pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId});
        for (btBroadphaseProxy* p : proxies)
            if (p) broad.destroyProxy(p, &dispatcher);
        return order;
    };
    const std::vector<std::pair<int, int>> first = run({3, 9, 17, 25, 30, 1});
    EXPECT_EQ(first.size(), size_t(34));
    EXPECT_EQ(run({1, 30, 25, 17, 9, 3}), first);
    EXPECT_EQ(run({25, 3, 30, 9, 1, 17}), first);
}

}  // namespace
}  // namespace host
