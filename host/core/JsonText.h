// JSON text read the way outside files need it: nesting is bounded while parsing (so nothing
// later recurses without end), and a key given twice in one object is refused rather than the
// last one silently winning. Excerpt() shows a value in messages without walking all of it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/core/Field.h"

namespace host {

// Text that is not JSON, or JSON these rules refuse; the message is one line.
class JsonTextError : public std::runtime_error {
public:
    enum class Reason { NotJson, TooDeep, DuplicateKey };
    JsonTextError(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

class JsonText {
public:
    // `maxDepth` counts nested lists and objects: "[[1]]" is 2 deep, a plain number 0.
    static Json Parse(std::string_view text, int maxDepth);
    // At most about `maxChars` characters of the value's compact JSON, "..." when cut.
    static std::string Excerpt(const Json& value, std::size_t maxChars = 60);
};

}  // namespace host
