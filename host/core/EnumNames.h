// The names of an enumeration's values, so that data files, the state dump, the console and the
// inspector write enumerations by name (and read names or numbers). Declared once beside the
// enumeration, in its namespace, listing each value by its enumerator:
//
//   enum class Priority : int32_t { Low = -1, Medium = 0, High = 1 };
//   MECH_ENUM_NAMES(Priority, Low, Medium, High)
//
// An enumeration declared inside a class takes MECH_NESTED_ENUM_NAMES in that class instead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host {

class EnumNames {
public:
    struct Entry {
        int64_t value;
        std::string_view name;
    };

    // names: the enumerators as the macro spells them ("Low, Medium, High"), in the order of
    // values.
    EnumNames(std::string_view type, std::string_view names, std::vector<int64_t> values);

    std::string_view type() const { return type_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // The value's name; empty when the value has none.
    std::string_view NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
    // "Low = -1, Medium = 0, High = 1", for messages.
    std::string Describe() const;

private:
    std::string_view type_;
    std::vector<Entry> entries_;
};

// Whether E has a name table, and the table.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { MechEnumNames(e) } -> std::same_as<const EnumNames&>;
};
template <NamedEnum E>
const EnumNames& NamesOf() {
    return MechEnumNames(static_cast<E*>(nullptr));
}
// The value's name, or its number when it has none.
template <NamedEnum E>
std::string EnumToString(E value) {
    const std::string_view name = NamesOf<E>().NameOf(static_cast<int64_t>(value));
    return name.empty() ? std::to_string(static_cast<int64_t>(value)) : std::string(name);
}

namespace detail {
template <class E>
std::vector<int64_t> EnumValues(std::initializer_list<E> values) {
    std::vector<int64_t> out;
    out.reserve(values.size());
    for (E v : values) out.push_back(static_cast<int64_t>(v));
    return out;
}
}  // namespace detail

}  // namespace host

#define MECH_ENUM_NAMES_BODY_(Enum, ...)                                                       \
    {                                                                                          \
        using enum Enum;                                                                       \
        static const ::host::EnumNames names(#Enum, #__VA_ARGS__,                              \
                                             ::host::detail::EnumValues<Enum>({__VA_ARGS__})); \
        return names;                                                                          \
    }

#define MECH_ENUM_NAMES(Enum, ...)                                        \
    [[maybe_unused]] inline const ::host::EnumNames& MechEnumNames(Enum*) \
        MECH_ENUM_NAMES_BODY_(Enum, __VA_ARGS__)

#define MECH_NESTED_ENUM_NAMES(Enum, ...) \
    friend const ::host::EnumNames& MechEnumNames(Enum*) MECH_ENUM_NAMES_BODY_(Enum, __VA_ARGS__)
