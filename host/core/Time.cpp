/*
 * Measures elapsed time on the steady clock, which system clock adjustments don't move.
 */
#include "host/core/Time.h"

#include <chrono>

namespace host {

int64_t Time::SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Time::realtimeSinceStartup() const {
    // Subtracting as integers first avoids rounding large clock values.
    return static_cast<double>(SteadyNanos() - startNanos) * 1e-9;
}

}  // namespace host
