// The optional argument of a framework log entry: a value, an argument array, a type or a text.
// It only refers to what it was built from, so it must be used within the call it was made for.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "host/core/Value.h"

namespace Vantoro::ManagerFramework {

class LogArgument {
public:
    LogArgument() = default;
    LogArgument(const host::Value& value) : v_(&value) {}
    LogArgument(host::Args args) : v_(args) {}
    LogArgument(const std::type_info& type) : v_(&type) {}
    LogArgument(std::string_view text) : v_(text) {}
    LogArgument(const char* text) : v_(std::string_view(text)) {}
    LogArgument(const std::string& text) : v_(std::string_view(text)) {}

    bool given() const { return v_.index() != 0; }
    // The text written inside the entry's fenced block: a value's readable form, an argument
    // array as "[a, b]", a type's qualified name, a text as it is.
    std::string ToString() const;

private:
    std::variant<std::monostate, const host::Value*, host::Args, const std::type_info*, std::string_view> v_;
};

}  // namespace Vantoro::ManagerFramework
