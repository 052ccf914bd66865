// How much room the gym's side has beyond RobotManager's waiting list, for the line, which makes no
// more robots than the gym can take, and the queues' opening and closing, for the player and the
// level. The robots' managers (robots/) answer when they start; the line (production/) asks. An answer reads
// the live manager each time, so without one (never made, or gone) it is 0, and the gym queue counts as
// empty.
#pragma once

#include <cstddef>

struct GymDemand {
    // LimitManager: how many may wait for the gym.
    static inline size_t (*waitingLimit)() = nullptr;
    // QueueManager: whether the gym queue is empty.
    static inline bool (*queueEmpty)() = nullptr;
    // QueueManager: the queues take no more robots (the player has died).
    static inline void (*closeQueues)() = nullptr;
    // QueueManager: the three queues empty and take robots again (the level's key C).
    static inline void (*reopenQueues)() = nullptr;

    static size_t WaitingLimit() { return waitingLimit ? waitingLimit() : 0; }
    static bool QueueEmpty() { return !queueEmpty || queueEmpty(); }
    static void CloseQueues() {
        if (closeQueues) closeQueues();
    }
    static void ReopenQueues() {
        if (reopenQueues) reopenQueues();
    }
};
