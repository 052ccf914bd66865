/*
 * Every draw advances one 64-bit state through NextU32, so an added or dropped draw of any kind
 * shifts all later results.
 */
#include "host/core/Random.h"

namespace host {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
    // A float holds 24 bits exactly, so the result cannot round up to 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the difference can overflow an int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps the distribution uniform.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float Random::Range(float min, float max) {
    float t = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
    return min + (max - min) * t;
}

}  // namespace host
