/*
 * Tests the world poses, change stamps and watch hook of transforms in small trees. The Reference
 * functions walk up the parents and work out a pose from local values alone, and a long run of
 * random edits is compared with them by equality rather than within a tolerance. Two table-driven
 * tests then make one change at a time and check which transforms got a newer stamp and which ones
 * the hook was called for. Stamps and the hook are static to Transform, so they are shared beyond
 * one World, and a test that sets the hook has to replace it before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/core/World.h"

using namespace host;

namespace {

// The world pose worked out from the local poses up the chain, with nothing kept: what the kept
// pose must always equal.
Mat4 ReferenceMatrix(const Transform& t) {
    // The parent's matrix stands on the left, so a point goes through the local pose first. The
    // results are compared element by element without tolerance, so another grouping of the
    // products could differ in the last bits.
    Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? ReferenceMatrix(*t.parent()) * local : local;
}

// Normalises after each product on the way down, but returns a root's rotation just as it was set.
// Both details matter, because the test compares the result with ASSERT_EQ.
Quat ReferenceRotation(const Transform& t) {
    return t.parent() ? (ReferenceRotation(*t.parent()) * t.localRotation()).normalized() : t.localRotation();
}

// Combines only the local scales. The rotations between levels play no part, so under a turned
// parent with unequal scales this need not match the scale held in the matrix.
Vec3 ReferenceScale(const Transform& t) {
    return t.parent() ? Scale(ReferenceScale(*t.parent()), t.localScale()) : t.localScale();
}

// A root gives back its local position directly; below a root, the parent's full matrix is applied
// to the local position.
Vec3 ReferencePosition(const Transform& t) {
    return t.parent() ? ReferenceMatrix(*t.parent()).MultiplyPoint(t.localPosition()) : t.localPosition();
}

// Exact comparison of all sixteen elements. A NaN in either matrix makes it false, since NaN
// equals nothing.
bool SameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Random edits of a small tree (local and world setters, reparenting, detaching), each followed
// by reads of a few transforms, so that kept poses are read between edits of their parents. Every
// read must give exactly what the pose worked out afresh gives.
TEST(Transform, TheKeptWorldPoseAlwaysEqualsTheOneWorkedOutAfresh) {
    World w;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 8; ++i) objs.push_back(&w.CreateObject(std::string(1, static_cast<char>('a' + i))));
    // The fixed seed makes a failing step repeatable with the same build. The distributions and
    // the order in which call arguments draw numbers are left to the compiler and library, so
    // another platform may see other edits.
    std::mt19937 rng(7);
    // Both ends of the range are included, hence size() - 1.
    auto pick = [&] { return objs[std::uniform_int_distribution<size_t>(0, objs.size() - 1)(rng)]; };
    auto num = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The braces fix the order of the three draws as x, y, z.
    auto vec = [&](float lo, float hi) { return Vec3{num(lo, hi), num(lo, hi), num(lo, hi)}; };
    for (int step = 0; step < 3000; ++step) {
        Transform& t = pick()->transform();
        // The bounds are inclusive and match cases 0 to 8; a new kind of edit needs a higher upper
        // bound or it is never drawn.
        switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
            case 0:
                t.SetLocalPosition(vec(-5, 5));
                break;
            case 1:
                t.SetLocalRotation(Quat::Euler(vec(-180, 180)));
                break;
            case 2:
                // The drawn factors stay away from zero, because a zero scale would leave the
                // world matrix without an inverse for the worldToLocalMatrix read below.
                t.SetLocalScale(vec(0.5f, 2));
                break;
            case 3:
                t.SetPosition(vec(-5, 5));
                break;
            case 4:
                t.SetRotation(Quat::Euler(vec(-180, 180)));
                break;
            case 5:
                t.SetLocalEulerAngles(vec(-90, 90));
                break;
            case 6:
                // The pick may be t itself or one of its descendants. The Reference functions
                // recurse until there is no parent, so this relies on SetParent never leaving a
                // loop in the chain.
                t.SetParent(&pick()->transform(), num(0, 1) < 0.5f);
                break;
            case 7:
                t.SetParent(nullptr, num(0, 1) < 0.5f);
                break;
            case 8:
                t.Rotate(vec(-30, 30));
                break;
        }
        // At most three of the eight transforms are read after an edit, so later edits meet a mix
        // of poses read since the last change and poses that were not.
        for (int r = 0; r < 3; ++r) {
            const Transform& q = pick()->transform();
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
                case 0:
                    ASSERT_EQ(q.position(), ReferencePosition(q)) << "step " << step;
                    break;
                case 1:
                    ASSERT_EQ(q.rotation(), ReferenceRotation(q)) << "step " << step;
                    break;
                case 2:
                    ASSERT_EQ(q.lossyScale(), ReferenceScale(q)) << "step " << step;
                    break;
                case 3:
                    ASSERT_TRUE(SameMatrix(q.localToWorldMatrix(), ReferenceMatrix(q))) << "step " << step;
                    // Expects the inverse of the whole world matrix; multiplying inverses level by
                    // level could round differently and fail.
                    ASSERT_TRUE(SameMatrix(q.worldToLocalMatrix(), ReferenceMatrix(q).inverse()))
                        << "step " << step;
                    break;
            }
        }
    }
}

// Each case reads all poses, notes the current stamp, makes one change and then checks all four
// objects, so a stamp that rises without cause fails just as one that stays behind does.
TEST(Transform, ChangeStampRisesForTheMovedTransformAndItsDescendantsOnly) {
    World w;
    GameObject& root = w.CreateObject("root");
    GameObject& child = w.CreateObject("child", &root);
    GameObject& grandchild = w.CreateObject("grandchild", &child);
    GameObject& other = w.CreateObject("other");
    auto readAll = [&] {
        for (GameObject* o : {&root, &child, &grandchild, &other}) (void)o->transform().position();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<GameObject*> moved;
    };
    // The cases run in order on the same tree and build on each other: the detaching at the end
    // needs the parent that the reparenting before it gave. That detaching keeps the world pose,
    // yet new stamps are still expected.
    const std::vector<Case> cases = {
        {"root moved",
         [&] {
             root.transform().SetLocalPosition({1, 2, 3});
         },
         {&root, &child, &grandchild}},
        {"child turned",
         [&] {
             child.transform().SetRotation(Quat::Euler({0, 45, 0}));
         },
         {&child, &grandchild}},
        {"grandchild scaled",
         [&] {
             grandchild.transform().SetLocalScale({2, 2, 2});
         },
         {&grandchild}},
        {"other moved",
         [&] {
             other.transform().SetPosition({5, 0, 0});
         },
         {&other}},
        {"child reparented",
         [&] { child.transform().SetParent(&other.transform(), false); },
         {&child, &grandchild}},
        {"child detached", [&] { child.transform().SetParent(nullptr, true); }, {&child, &grandchild}},
    };
    for (const Case& c : cases) {
        readAll();
        // Taken after the reads and before the change, so only a stamp handed out by the change
        // can be greater.
        uint64_t seen = Transform::currentStamp();
        c.change();
        for (GameObject* o : {&root, &child, &grandchild, &other}) {
            bool moved = std::find(c.moved.begin(), c.moved.end(), o) != c.moved.end();
            EXPECT_EQ(o->transform().changeStamp() > seen, moved) << c.what << ": " << o->name();
        }
    }
    // Two changes in a row with no read between them still leave the descendants newer than a
    // look taken before both.
    readAll();
    uint64_t seen = Transform::currentStamp();
    child.transform().SetLocalPosition({9, 9, 9});
    child.transform().SetLocalPosition({8, 8, 8});
    EXPECT_GT(grandchild.transform().changeStamp(), seen);
    // The position must follow the second change, not the first.
    EXPECT_TRUE(ApproxEqual(grandchild.transform().position(), ReferencePosition(grandchild.transform())));
}

// A watcher hears of every change that gives a watched transform a new stamp, and of NotifyWatcher and a new
// layer; transforms it does not watch never call it.
std::vector<std::string>* g_heard = nullptr;

TEST(Transform, TheWatchHookHearsEveryStampOfAWatchedTransform) {
    World w;
    GameObject& root = w.CreateObject("root");
    GameObject& child = w.CreateObject("child", &root);
    GameObject& grandchild = w.CreateObject("grandchild", &child);
    GameObject& other = w.CreateObject("other");
    // Root gets no tag, so its own moves must go unheard while those of its descendants are
    // reported.
    child.transform().SetWatchTag(1);
    grandchild.transform().SetWatchTag(1);
    other.transform().SetWatchTag(1);
    std::vector<std::string> heard;
    g_heard = &heard;
    // The lambda captures nothing and reaches the list through g_heard, which therefore has to be
    // set before a watched transform changes.
    Transform::SetWatchHook([](Transform& t) { g_heard->push_back(t.gameObject().name()); });
    auto readAll = [&] {
        for (GameObject* o : {&root, &child, &grandchild, &other}) (void)o->transform().position();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> heard;
    };
    // Order matters here too: the second SetLayer(7) is silent only because the first already set
    // that layer. The expected names are written in sorted order, as they are compared with a
    // sorted list.
    const std::vector<Case> cases = {
        {"root moved",
         [&] {
             root.transform().SetLocalPosition({1, 2, 3});
         },
         {"child", "grandchild"}},
        {"child turned",
         [&] {
             child.transform().SetRotation(Quat::Euler({0, 45, 0}));
         },
         {"child", "grandchild"}},
        {"grandchild scaled",
         [&] {
             grandchild.transform().SetLocalScale({2, 2, 2});
         },
         {"grandchild"}},
        {"other moved",
         [&] {
             other.transform().SetPosition({5, 0, 0});
         },
         {"other"}},
        {"child reparented",
         [&] { child.transform().SetParent(&other.transform(), false); },
         {"child", "grandchild"}},
        {"other told", [&] { other.transform().NotifyWatcher(); }, {"other"}},
        {"root told (unwatched)", [&] { root.transform().NotifyWatcher(); }, {}},
        {"grandchild on a new layer", [&] { grandchild.SetLayer(7); }, {"grandchild"}},
        {"grandchild on the same layer", [&] { grandchild.SetLayer(7); }, {}},
        {"child no longer watched, moved",
         [&] {
             // Unwatching comes before the move. Grandchild has its own tag, so it is still heard
             // although its parent no longer is.
             child.transform().SetWatchTag(0);
             child.transform().SetLocalPosition({0, 1, 0});
         },
         {"grandchild"}},
    };
    for (const Case& c : cases) {
        readAll();
        heard.clear();
        uint64_t seen = Transform::currentStamp();
        c.change();
        // Each at least once (a reparenting gives the transform two new stamps).
        std::vector<std::string> once = heard;
        // unique drops only neighbouring repeats, so the sort must come first: child, grandchild,
        // child becomes child, child, grandchild and then child, grandchild.
        std::sort(once.begin(), once.end());
        once.erase(std::unique(once.begin(), once.end()), once.end());
        EXPECT_EQ(once, c.heard) << c.what;
        // A second check that does not use the table: a watched transform whose stamp rose must be
        // among the names heard.
        for (GameObject* o : {&child, &grandchild, &other}) {
            const bool told = std::find(heard.begin(), heard.end(), o->name()) != heard.end();
            if (o->transform().watched() && o->transform().changeStamp() > seen) {
                EXPECT_TRUE(told) << c.what;
            }
        }
    }
    // The hook outlives this test, and the world is destroyed after these lines. Replacing the
    // hook before clearing g_heard keeps a later call from pushing through a null pointer.
    Transform::SetWatchHook([](Transform&) {});
    g_heard = nullptr;
}

}  // namespace
