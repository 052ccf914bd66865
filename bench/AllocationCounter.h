// Counts heap allocations made by the benchmark process, to check that a loop allocates nothing.
// The physics library allocates through the host's block pool, which takes its memory with
// operator new, so its allocations count too.
#pragma once

#include <cstddef>

namespace bench {
size_t AllocationCount();
}
