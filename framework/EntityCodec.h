// Turns a stored record's declared fields into compact JSON (declared order, no white space)
// and back. Reading is forgiving: whatever cannot be read keeps its value, with a warning.
#pragma once

#include <string>
#include <string_view>

#include "host/core/Field.h"

namespace Vantoro::ManagerFramework {

class EntityCodec {
public:
    // {"Level":3,"LastLevels":[]}: every field of the table (base tables first).
    static std::string Write(const host::FieldTable& table, const void* self);
    // Sets the fields present in text. A text that is not JSON, is cut short, is not an object
    // or holds a value of the wrong type for a field leaves the affected fields as they were and
    // writes a warning naming `key`. True when everything in the text was read.
    static bool Read(const host::FieldTable& table, void* self, std::string_view text, std::string_view key);
};

}  // namespace Vantoro::ManagerFramework
