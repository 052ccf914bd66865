/*
 * Checks the number conversions of host/core/CharConv.h along two routes, host::portable and plain
 * host, which must give the same results. Text formats one float by the route its flag picks, and
 * the formatting tests compare its strings with a table and, for random floats, with each other.
 * Reading runs both routes over one table of texts and checks success, the stopping point and the
 * value.
 */
#include "host/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Text(float f, bool portable) {
    char buf[64];
    auto r = portable ? host::portable::ToChars(buf, buf + sizeof buf, f)
                      : host::ToChars(buf, buf + sizeof buf, f);
    EXPECT_EQ(r.ec, std::errc());
    // r.ptr marks the end of the text, so the buffer needs no terminator.
    return std::string(buf, r.ptr);
}

TEST(CharConv, ShortestTextOfFloats) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{8.0f, "8"},
                 {2.5f, "2.5"},
                 {0.1f, "0.1"},
                 {-0.75f, "-0.75"},
                 {1e10f, "1e+10"},
                 {123456.0f, "123456"},
                 {1e-5f, "1e-05"},
                 {0.0001f, "1e-04"},
                 {0.001f, "0.001"},
                 {3.4028235e38f, "3.4028235e+38"},
                 {16777216.0f, "16777216"},
                 {-0.0f, "-0"},
                 {0.016666668f, "0.016666668"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.value, true), c.text) << c.text;
        EXPECT_EQ(Text(c.value, false), c.text) << c.text;
    }
}

// The replacement writes what the library writes, for floats of every size.
TEST(CharConv, ReplacementAgreesWithTheLibrary) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        // Random bits rather than random values spread the samples over every exponent, so tiny
        // and huge floats come up as often as those near 1.
        uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // An exponent of all ones is an infinity or a NaN, about one pattern in 256.
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(Text(f, true), Text(f, false)) << "bits " << b;
    }
}

TEST(CharConv, TooSmallABufferIsAnError) {
    // "1.25" takes four characters, one more than fits.
    char buf[3];
    EXPECT_EQ(host::portable::ToChars(buf, buf + sizeof buf, 1.25f).ec, std::errc::value_too_large);
}

// Strict decimal reading: what is read, and where it stops.
TEST(CharConv, ReadsPlainDecimalOnly) {
    struct Case {
        const char* text;
        bool ok;
        // Reading stops before an exponent without digits: "1e+" gives 1 with one character used,
        // and "2E2x" gives 200 with three.
        size_t used;  // characters read
        double value;
    } cases[] = {
        {"2", true, 1, 2},          {"0.5", true, 3, 0.5},
        {".5", true, 2, 0.5},       {"5.", true, 2, 5},
        {"-1e-3", true, 5, -1e-3},  {"1e", true, 1, 1},
        {"1e+", true, 1, 1},        {"2E2x", true, 3, 200},
        {"0x0.1", true, 1, 0},      {"+1", false, 0, 0},
        {" 1", false, 0, 0},        {"", false, 0, 0},
        {".", false, 0, 0},         {"-", false, 0, 0},
        {"inf", true, 3, HUGE_VAL}, {"-infinity", true, 9, -HUGE_VAL},
        {"1e400", false, 5, 0},
    };
    for (const Case& c : cases) {
        for (bool portable : {true, false}) {
            double v = 0;
            const char* end = c.text + std::strlen(c.text);
            auto r = portable ? host::portable::FromChars(c.text, end, v) : host::FromChars(c.text, end, v);
            EXPECT_EQ(r.ec == std::errc(), c.ok) << c.text << (portable ? " (replacement)" : "");
            if (c.ok) {
                EXPECT_EQ(size_t(r.ptr - c.text), c.used) << c.text;
                EXPECT_EQ(v, c.value) << c.text;
            }
        }
    }
    // A NaN differs from itself, so it cannot go through the table's EXPECT_EQ; the seven
    // characters include the parenthesised part.
    double v = 0;
    const char* nan = "nan(x1)";
    auto r = host::portable::FromChars(nan, nan + 7, v);
    EXPECT_EQ(r.ptr, nan + 7);
    EXPECT_TRUE(std::isnan(v));
}

}  // namespace
