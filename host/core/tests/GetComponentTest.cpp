/*
 * Checks component lookup by type: an exact class, a base class or an interface from outside the
 * component classes all find the first match in the order of adding. One test uses a few handmade
 * classes on one object, the other generates many classes to put pressure on the remembered lookup
 * answers.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/World.h"

using namespace host;

namespace {

struct Marker {  // an interface outside the component classes
    virtual ~Marker() = default;
};
class Shape : public Component {};
class Round : public Shape, public Marker {};
class Square : public Shape {};
class Other : public Component {};

// Each N is a class of its own; even ones derive from Shape and odd ones from Other, so the right
// answer for a class follows from its number.
template <int N>
class Kind : public std::conditional_t<N % 2 == 0, Shape, Other> {};

TEST(GetComponent, FindsTheFirstComponentThatIsTheTypeWhateverItsClass) {
    World w;
    GameObject& o = w.CreateObject("o");
    auto* other = o.AddComponent<Other>();
    auto* round = o.AddComponent<Round>();
    auto* square = o.AddComponent<Square>();
    EXPECT_EQ(o.GetComponent<Shape>(), round);
    EXPECT_EQ(o.GetComponent<Square>(), square);
    EXPECT_EQ(o.GetComponent<Other>(), other);
    EXPECT_EQ(o.GetComponent<Component>(), other);
    // Marker is the second base of Round, so its part of the object can lie at another address.
    // The lookup must return the adjusted pointer, as static_cast does.
    EXPECT_EQ(o.GetComponent<Marker>(), static_cast<Marker*>(round));
    EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
    GameObject& bare = w.CreateObject("bare");
    bare.AddComponent<Other>();
    EXPECT_EQ(bare.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Marker>(), nullptr);
}

// Unfolds to one step per N: create an object, note whether N is even, then add Kind<N> to it. The
// comma fold keeps these steps in order, so back() is the object just made.
template <int... N>
void AddKinds(World& w, std::vector<std::pair<GameObject*, bool>>& out, std::integer_sequence<int, N...>) {
    (..., (out.emplace_back(&w.CreateObject("k"), N % 2 == 0), out.back().first->AddComponent<Kind<N>>()));
}

// More classes than the lookup remembers, asked about in turns so that they share its slots.
TEST(GetComponent, StaysRightWithMoreClassesThanItRemembers) {
    World w;
    std::vector<std::pair<GameObject*, bool>> objects;
    AddKinds(w, objects, std::make_integer_sequence<int, 150>{});
    // Later passes repeat the same questions, so an answer that went wrong once its slot was
    // shared would show.
    for (int pass = 0; pass < 3; ++pass)
        for (auto& [o, isShape] : objects) {
            EXPECT_EQ(o->GetComponent<Shape>() != nullptr, isShape);
            EXPECT_EQ(o->GetComponent<Other>() != nullptr, !isShape);
        }
}

}  // namespace
