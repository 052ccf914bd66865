/*
 * Checks how enum values pass to and from JSON through host::FieldTraits: as names where the enum
 * has a name list, as numbers otherwise. Written and Read each make one such pass with a NoRefs
 * standing in for the reference handling. The tests cover accepted values first, then the errors
 * thrown for refused ones.
 */
#include "host/core/EnumNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/core/Field.h"

namespace tests {
// The negative value and the gap between 1 and 5 matter below: 2 lies inside the range and still
// must be refused.
enum class Gear : int32_t { Reverse = -1, Neutral = 0, First = 1, Fifth = 5 };
MECH_ENUM_NAMES(Gear, Reverse, Neutral, First, Fifth)

enum class Unnamed : int32_t { A = 3 };

struct Box {
    enum class Lid : uint8_t { Open, Shut };
    MECH_NESTED_ENUM_NAMES(Lid, Open, Shut)
};
}  // namespace tests

namespace {

using tests::Gear;

// FieldTraits wants a reader or writer that can handle references; enums hold none, so empty
// answers are enough here.
class NoRefs : public host::FieldReader, public host::FieldWriter {
public:
    host::Ref<host::GameObject> ObjectRef(const host::Json&) override { return {}; }
    host::Ref<host::Component> ComponentRef(const host::Json&, bool (*)(const host::Component*),
                                            std::string_view) override {
        return {};
    }
    host::Json ObjectRef(const host::Ref<host::GameObject>&) const override { return nullptr; }
    host::Json ComponentRef(const host::Ref<host::Component>&) const override { return nullptr; }
};

template <class E>
host::Json Written(E value) {
    NoRefs refs;
    host::Json out;
    host::FieldTraits<E>::Write(value, out, refs);
    return out;
}

template <class E>
E Read(const host::Json& in) {
    NoRefs refs;
    // Value-initialised to 0, which for Gear is Neutral. No Gear read below expects Neutral, so a
    // Read that left the value untouched would show.
    E value{};
    host::FieldTraits<E>::Read(value, in, refs);
    return value;
}

TEST(EnumNames, WrittenByNameAndReadFromNamesOrNumbers) {
    EXPECT_EQ(Written(Gear::Reverse), "Reverse");
    EXPECT_EQ(Written(Gear::Fifth), "Fifth");
    EXPECT_EQ(Written(tests::Box::Lid::Shut), "Shut");
    EXPECT_EQ(Written(static_cast<Gear>(7)), 7) << "a value without a name stays a number";
    EXPECT_EQ(Written(tests::Unnamed::A), 3);

    EXPECT_EQ(Read<Gear>("First"), Gear::First);
    EXPECT_EQ(Read<Gear>(-1), Gear::Reverse);
    // A whole number stored as floating point is accepted; 1.5 is refused in the next test.
    EXPECT_EQ(Read<Gear>(5.0), Gear::Fifth);
    EXPECT_EQ(Read<tests::Box::Lid>("Open"), tests::Box::Lid::Open);
    EXPECT_EQ(Read<tests::Unnamed>(3), tests::Unnamed::A);
    EXPECT_EQ(host::EnumToString(Gear::Neutral), "Neutral");
}

TEST(EnumNames, UnknownNamesAndNumbersAreRefused) {
    struct Case {
        host::Json in;
        // Searched for inside the error's text, so a case may give just a part of it.
        const char* message;
    };
    const Case cases[] = {
        {"Sixth", "unknown Gear \"Sixth\" (one of Reverse = -1, Neutral = 0, First = 1, Fifth = 5)"},
        {"first", "unknown Gear \"first\""},
        {2, "2 is not a Gear (one of Reverse = -1, Neutral = 0, First = 1, Fifth = 5)"},
        {1.5, "expected an integer"},
        {true, "expected a name or a number, got true"},
        {host::Json::array({1}), "expected a name or a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.dump());
        try {
            (void)Read<Gear>(c.in);
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const host::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((void)Read<tests::Box::Lid>(2), host::FieldError);
}

}  // namespace
