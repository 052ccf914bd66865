/*
 * Renders a log argument as text by visiting its variant with one overload for each alternative,
 * so an argument that was never given yields an empty string.
 */
#include "framework/LogArgument.h"

#include "host/core/Field.h"

namespace Vantoro::ManagerFramework {

std::string LogArgument::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const host::Value* value) const { return value->ToString(); }
        std::string operator()(host::Args args) const {
            std::string out = "[";
            for (size_t i = 0; i < args.size(); ++i) {
                // The separator goes before every element but the first, so an empty array gives
                // "[]".
                if (i) out += ", ";
                out += args[i].ToString();
            }
            return out + "]";
        }
        std::string operator()(const std::type_info* type) const { return host::DemangledName(*type); }
        std::string operator()(std::string_view text) const { return std::string(text); }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace Vantoro::ManagerFramework
