/*
 * Counts each tick before testing it, so failAfter = 1 throws at once.
 */
#include "demo/DemoFault.h"

#include <stdexcept>

namespace demo {

void DemoFault::OnTick() {
    if (++ticks >= failAfter)
        throw std::runtime_error("the demo fault after " + std::to_string(ticks) + " ticks");
}

}  // namespace demo
