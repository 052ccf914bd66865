// Where one subscription sits in its manager's tables, so that it can be taken back in constant
// time (the listening set keeps one per entry). Only meaningful to the manager that made it.
#pragma once

#include <cstdint>

namespace Vantoro::ManagerFramework {

struct SubscriptionToken {
    const void* tables = nullptr;  // the event's tables; none when nothing was subscribed
    uint64_t id = 0;               // the subscription's number in its list
    uint32_t slot = 0;             // its place in the list when made (moves only forward)
    uint8_t level = 0;             // 0 High, 1 Medium, 2 Low
};

}  // namespace Vantoro::ManagerFramework
