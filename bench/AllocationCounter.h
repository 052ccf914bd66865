// Counts heap allocations made by the benchmark process, to check that a loop allocates nothing.
#pragma once

#include <cstddef>

namespace bench {
size_t AllocationCount();
}
