/*
 * Packs values of seven kinds into an argument list and reads them back by position, each with its
 * own typed getter. Reading as the wrong type or past the end must throw instead of giving a
 * made-up value.
 */
#include <gtest/gtest.h>

#include "host/core/Value.h"
#include "host/core/World.h"

using namespace host;

namespace {
struct Record {
    int level = 3;
};
class Tagged : public Component {};
}  // namespace

TEST(Value, ReadsByPositionWithCheckedCasts) {
    World w;
    GameObject& o = w.CreateObject("o");
    auto* t = o.AddComponent<Tagged>();
    Record rec;
    // The positions matter: the checks below refer to these entries as 0 to 6.
    const Value args[] = {Value(true),    Value(int32_t{7}),     Value(0.25f), Value("hi"),
                          Value(o.ref()), Value(Ref<Tagged>(t)), Value(&rec)};
    Args a(args);
    EXPECT_TRUE(Arg(a, 0).AsBool());
    EXPECT_EQ(Arg(a, 1).AsInt(), 7);
    EXPECT_FLOAT_EQ(Arg(a, 1).AsFloat(), 7.0f) << "an int reads as a float";
    EXPECT_FLOAT_EQ(Arg(a, 2).AsFloat(), 0.25f);
    EXPECT_EQ(Arg(a, 3).AsString(), "hi");
    EXPECT_EQ(Arg(a, 4).AsObject().Get(), &o);
    EXPECT_EQ(Arg(a, 5).AsComponent<Tagged>().Get(), t);
    EXPECT_EQ(Arg(a, 6).AsPlain<Record>()->level, 3);

    EXPECT_THROW(Arg(a, 0).AsInt(), BadValueCast);
    // Widening goes one way: an int reads as a float, but a float does not read as an int.
    EXPECT_THROW(Arg(a, 2).AsInt(), BadValueCast);
    EXPECT_THROW(Arg(a, 3).AsBool(), BadValueCast);
    // A pointer to a plain struct remembers its type, so asking for another one fails.
    EXPECT_THROW(Arg(a, 6).AsPlain<int>(), BadValueCast);
    // One past the last argument.
    EXPECT_THROW(Arg(a, 7), BadValueCast);
    EXPECT_THROW(Arg(Args{}, 0), BadValueCast);
}
