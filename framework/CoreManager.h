// The framework's root: one live instance per process that keeps every manager under its own
// type, and the framework's diagnostic log (a Markdown file in the data directory and the console).
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "framework/ExecutionOrder.h"
#include "framework/LogArgument.h"
#include "framework/LogLevel.h"
#include "framework/SourceLocation.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace Vantoro::ManagerFramework {

class ManagerBase;

class CoreManager : public host::Component {
public:
    static constexpr int kExecutionOrder = ExecutionOrder::kCoreManager;

    // The live instance: the recorded one, else one found in the loaded scenes, else a new
    // object "[CoreManager]" with a fresh component.
    static CoreManager& Instance_();
    // True when a live instance exists; never creates one.
    static bool IsInitialized();

    // The manager registered under T, or nullptr.
    template <class T>
    T* GetManager_() const {
        return dynamic_cast<T*>(FindManager_(typeid(T)));
    }
    // False when T has a manager already; otherwise registers it and sets its Registered flag.
    template <class T>
    bool RegisterManager_(T& manager) {
        return RegisterManager_(typeid(T), manager);
    }
    // Removes T's entry (when there is one), clears the manager's flag and destroys it.
    template <class T>
    void UnregisterManager_(T* manager) {
        UnregisterManager_(typeid(T), manager);
    }
    size_t managerCount() const { return managers_.size(); }

    // The process-wide logging switch; off unless the application turns it on.
    static void SetShowLogs(bool on) { showLogs_ = on; }
    static bool ShowLogs() { return showLogs_; }

    // Writes one entry to the log file and the console. Does nothing at all while logging is off.
    static void Log(LogLevel level, std::string_view message, const LogArgument& argument = {},
                    SourceLocation caller = SourceLocation::current()) {
        if (!showLogs_) return;
        Write_(level, message, argument, caller);
    }

    // The calling member as the log writes it, from a compiler function signature.
    struct Caller {
        std::string kind;  // "Method" or "Constructor"
        std::string className;
        std::string member;
    };
    static Caller DescribeCaller_(std::string_view functionName);
    // Local time as D2024-05-01T13.45.10.
    static std::string GetDateTimeString_();

    void OnInit() override;
    void OnDestroyed() override;

private:
    ManagerBase* FindManager_(std::type_index type) const;
    bool RegisterManager_(std::type_index type, ManagerBase& manager);
    void UnregisterManager_(std::type_index type, ManagerBase* manager);
    static void Write_(LogLevel level, std::string_view message, const LogArgument& argument,
                       const SourceLocation& caller);

    static host::Ref<CoreManager> instance_;
    static bool showLogs_;
    std::unordered_map<std::type_index, host::Ref<host::Component>> managers_;
};

}  // namespace Vantoro::ManagerFramework
