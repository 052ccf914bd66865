/*
 * Converts field values between C++ and JSON, and finds a field by name. Readers check a value's
 * kind before converting it, so that a misfit surfaces as a FieldError quoting the value rather
 * than as an exception of the JSON library. Rotations and colours are read through ReadFloats, and
 * enumerations given as numbers go through the int32_t reader. The detail helpers hold the JSON
 * calls that the header's templates need.
 */
#include "host/core/Field.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/core/Component.h"
#include "host/core/JsonText.h"

namespace host {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    // When demangling fails the mangled name is returned, so callers get some text either way.
    return status == 0 && p ? std::string(p.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Drop namespace qualifiers outside template brackets.
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<') ++depth;
        if (ch == '>') --depth;
        // Each "::" at depth 0 moves cut just past itself, so the last one wins:
        // "host::Actor<game::Manager>" leaves cut at 6 and gives "Actor<game::Manager>".
        if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

namespace detail {

void ExpectKind(const Json& in, bool ok, const char* what) {
    if (!ok) throw FieldError(std::string("expected ") + what + ", got " + JsonText::Excerpt(in));
}

float ReadFloat(const Json& in, const char* what) {
    ExpectKind(in, in.is_number(), what);
    const double d = in.get<double>();
    // The negated <= also refuses NaN, for which the comparison is false. 1e39 is a fine double
    // but lies above the float maximum of about 3.4e38, so it stops here, before the cast.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        throw FieldError("expected a number within float range, got " + JsonText::Excerpt(in));
    return static_cast<float>(d);
}

void ReadFloats(const Json& in, float* out, size_t n, const char* what) {
    ExpectKind(in, in.is_array() && in.size() == n, what);
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(in[i], what);
}

void WriteNull(Json& out) {
    out = nullptr;
}
void WriteInt(Json& out, int64_t v) {
    out = v;
}
void WriteString(Json& out, std::string_view v) {
    out = std::string(v);
}

void WriteFloats(Json& out, const float* v, size_t n) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(v[i]);
}

void WriteArray(Json& out) {
    out = Json::array();
}
// The reference lasts only until the next append, which may move the elements; fill the new
// element first, as the vector writer does.
Json& AppendNull(Json& list) {
    return list.emplace_back();
}
void WriteObject(Json& out) {
    out = Json::object();
}
// ordered_json stores its members in a vector, so adding another key can invalidate a reference
// returned earlier.
Json& Member(Json& object, const std::string& key) {
    return object[key];
}
bool IsArray(const Json& in) {
    return in.is_array();
}
bool IsObject(const Json& in) {
    return in.is_object();
}
size_t Size(const Json& in) {
    return in.size();
}
// The index is not checked here: i must be below Size(list).
const Json& Element(const Json& list, size_t i) {
    return list[i];
}

void VisitMembers(const Json& object, void* context,
                  void (*visit)(void* context, const std::string& key, const Json& value)) {
    for (auto it = object.begin(); it != object.end(); ++it) visit(context, it.key(), it.value());
}

void WriteObjectRef(const FieldWriter& w, const Ref<GameObject>& obj, Json& out) {
    out = w.ObjectRef(obj);
}
void WriteComponentRef(const FieldWriter& w, const Ref<Component>& c, Json& out) {
    out = w.ComponentRef(c);
}

}  // namespace detail

int64_t detail::ReadEnum(const Json& in, const EnumNames& names, FieldReader& reader) {
    if (in.is_string()) {
        const std::string text = in.get<std::string>();
        if (std::optional<int64_t> value = names.ValueOf(text)) return *value;
        throw FieldError("unknown " + std::string(names.type()) + " \"" + text + "\" (one of " +
                         names.Describe() + ")");
    }
    detail::ExpectKind(in, in.is_number(), "a name or a number");
    int32_t i = 0;
    // The int32_t reader accepts whole floats, so with Low = -1, Medium = 0, High = 1 the input
    // 1.0 gives High, 1.5 fails in that reader, and 7 passes it but fails the name check below.
    FieldTraits<int32_t>::Read(i, in, reader);
    if (names.NameOf(i).empty())
        throw FieldError(std::to_string(i) + " is not a " + std::string(names.type()) + " (one of " +
                         names.Describe() + ")");
    return i;
}

void FieldTraits<bool>::Write(const bool& v, Json& out, const FieldWriter&) {
    out = v;
}

void FieldTraits<bool>::Read(bool& v, const Json& in, FieldReader&) {
    detail::ExpectKind(in, in.is_boolean(), "true or false");
    v = in.get<bool>();
}

void FieldTraits<float>::Write(const float& v, Json& out, const FieldWriter&) {
    out = v;
}

void FieldTraits<std::string>::Read(std::string& v, const Json& in, FieldReader&) {
    detail::ExpectKind(in, in.is_string(), "a string");
    v = in.get<std::string>();
}

void FieldTraits<int32_t>::Read(int32_t& v, const Json& in, FieldReader&) {
    if (in.is_number_integer()) {
        auto i = in.get<int64_t>();
        detail::ExpectKind(in, i >= INT32_MIN && i <= INT32_MAX, "a 32-bit integer");
        v = static_cast<int32_t>(i);
        return;
    }
    if (in.is_number_float()) {
        double d = in.get<double>();
        // The range is tested before the cast because converting a double outside int32_t is
        // undefined. 3.0 is stored as 3; 3.5 fails the floor test, and infinity passes that but
        // fails the range.
        detail::ExpectKind(in, std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX, "an integer");
        v = static_cast<int32_t>(d);
        return;
    }
    detail::ExpectKind(in, false, "an integer");
}

void FieldTraits<Quat>::Write(const Quat& v, Json& out, const FieldWriter&) {
    Vec3 e = v.eulerAngles();
    // Three elements, so that Read takes its Euler branch when the value is loaded again.
    out = Json::array({e.x, e.y, e.z});
}

void FieldTraits<Quat>::Read(Quat& v, const Json& in, FieldReader&) {
    detail::ExpectKind(in, in.is_array() && (in.size() == 3 || in.size() == 4),
                       "[x, y, z] Euler degrees or [x, y, z, w]");
    // Reading into a local array leaves v unchanged when a number is refused.
    float f[4] = {0, 0, 0, 1};
    detail::ReadFloats(in, f, in.size(), "numbers");
    // The list's length alone picks the meaning. Four numbers are normalized, so a hand-written
    // quaternion need not have unit length.
    v = in.size() == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
}

void FieldTraits<Color>::Read(Color& v, const Json& in, FieldReader&) {
    detail::ExpectKind(in, in.is_array() && (in.size() == 3 || in.size() == 4), "[r, g, b] or [r, g, b, a]");
    // The last 1 is the alpha a three-number list gets: [0.5, 0, 0] reads as 0.5, 0, 0, 1.
    float f[4] = {1, 1, 1, 1};
    detail::ReadFloats(in, f, in.size(), "numbers from 0 to 1");
    v = {f[0], f[1], f[2], f[3]};
}

// Starts at the most derived table, so a field declared again in a derived class hides the base's
// field of that name. When nothing matches, *self is left untouched.
const Field* FieldTable::Find(std::string_view name, Component* c, void** self) const {
    for (const FieldTable* t = this; t; t = t->base) {
        for (const Field& f : t->fields) {
            if (f.name == name) {
                // The pointer comes from the table that declares the field, not from the one
                // searched first, because the field's callbacks cast self to the declaring class.
                // Plain records have no fromComponent and yield null.
                if (self) *self = t->fromComponent ? t->fromComponent(c) : nullptr;
                return &f;
            }
        }
    }
    return nullptr;
}

}  // namespace host
