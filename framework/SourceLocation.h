// The caller's place for the framework log: std::source_location where the compiler supports it;
// clang 14 (the fuzzing build) lacks its builtin, and gets the function's plain name instead.
#pragma once

#include <version>

#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace Vantoro::ManagerFramework {

#ifdef __cpp_lib_source_location
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* function = __builtin_FUNCTION()) {
        SourceLocation l;
        l.function_ = function;
        return l;
    }
    constexpr const char* function_name() const { return function_; }

private:
    const char* function_ = "";
};
#endif

}  // namespace Vantoro::ManagerFramework
