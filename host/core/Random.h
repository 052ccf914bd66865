// The one seeded random source of a world (PCG32): the same seed gives the same sequence.
#pragma once

#include <cstdint>

namespace host {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [0, 1)
    float value();
    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max]
    float Range(float min, float max);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace host
