// Execution orders of the framework's core classes. A class declares its own as
// `static constexpr int kExecutionOrder`; the host runs each stage in ascending order.
#pragma once

namespace Vantoro::ManagerFramework {

struct ExecutionOrder {
    static constexpr int kCoreManager = -32767;
    static constexpr int kManager = -32766;
    static constexpr int kLevelManager = -32765;
    static constexpr int kGameManager = -32764;
};

}  // namespace Vantoro::ManagerFramework
