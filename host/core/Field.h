// Field tables: each component class (and each stored record) declares its fields once, and
// loading, instantiation, the state dump, the console and the inspector all go through them.
//
//   class HeadCreatorAreaActor : public Actor<ProductionLineManager> {
//   public:
//       int wantedCash = 10;
//       bool refresh = false;
//       MECH_FIELDS(HeadCreatorAreaActor, Actor<ProductionLineManager>,
//                   MECH_FIELD(wantedCash), MECH_FIELD(refresh))
//   };
//
// Supported field types: bool, int32_t, float, std::string, Vec2, Vec3, Quat, Color, enums (by
// name when they have a name table, host/core/EnumNames.h), Ref<GameObject>, Ref<AnyComponent>,
// std::vector of any of these; other layers add types by specialising FieldTraits. A Ref to a
// class the table's source only declares is listed as MECH_REF_FIELD(member, Class). The named
// base must be a base class of the class (checked when compiling).
//
// Only the declaration of the JSON value is seen here: a field's reading and writing goes through
// the out-of-line helpers below, so that a class with a field table compiles without the JSON
// library. Code that works with JSON values itself includes <nlohmann/json.hpp>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

using Json = nlohmann::ordered_json;

// A value that does not fit its field; the loader adds file, object path and field name.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DemangledName(const std::type_info& type);
// "Vantoro::Managers::GameManager" -> "GameManager"; template arguments stay.
std::string ShortTypeName(const std::type_info& type);

class AssetResolver;

// Writes references for dumps and saved files.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual Json ObjectRef(const Ref<GameObject>& obj) const = 0;
    virtual Json ComponentRef(const Ref<Component>& c) const = 0;
};

// Resolves references while reading fields; throws FieldError when one leads nowhere.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual Ref<GameObject> ObjectRef(const Json& in) = 0;
    // accepts tells whether a component fits the field (the field's component class).
    virtual Ref<Component> ComponentRef(const Json& in, bool (*accepts)(const Component*),
                                        std::string_view wanted) = 0;
    virtual AssetResolver* assets() { return nullptr; }
};

// Maps references inside an instantiated tree to their copies; others pass through.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Handle MapObject(Handle h) const { return h; }
    virtual Handle MapComponent(Handle h) const { return h; }
};

template <class T, class Enable = void>
struct FieldTraits;  // not defined: the type cannot be a field

namespace detail {
void ExpectKind(const Json& in, bool ok, const char* what);
// A number that a float holds (no infinity after rounding); FieldError otherwise.
float ReadFloat(const Json& in, const char* what = "a number");
void ReadFloats(const Json& in, float* out, size_t n, const char* what);

// The JSON operations field traits need, kept out of line.
void WriteNull(Json& out);
void WriteInt(Json& out, int64_t v);
void WriteString(Json& out, std::string_view v);
void WriteFloats(Json& out, const float* v, size_t n);  // a list of n numbers
void WriteArray(Json& out);                             // an empty list
Json& AppendNull(Json& list);                           // a new last element
void WriteObject(Json& out);                            // an empty object
Json& Member(Json& object, const std::string& key);     // added when absent
bool IsArray(const Json& in);
bool IsObject(const Json& in);
size_t Size(const Json& in);
const Json& Element(const Json& list, size_t i);
void WriteObjectRef(const FieldWriter& w, const Ref<GameObject>& obj, Json& out);
void WriteComponentRef(const FieldWriter& w, const Ref<Component>& c, Json& out);
// Calls visit(context, key, value) for each member of an object, in order.
void VisitMembers(const Json& object, void* context,
                  void (*visit)(void* context, const std::string& key, const Json& value));
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static void Write(const bool& v, Json& out, const FieldWriter&);
    static void Read(bool& v, const Json& in, FieldReader&);
    static void Copy(bool& d, const bool& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<int32_t> {
    static std::string TypeName() { return "int"; }
    static void Write(const int32_t& v, Json& out, const FieldWriter&) { detail::WriteInt(out, v); }
    static void Read(int32_t& v, const Json& in, FieldReader&);
    static void Copy(int32_t& d, const int32_t& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<float> {
    static std::string TypeName() { return "float"; }
    static void Write(const float& v, Json& out, const FieldWriter&);
    static void Read(float& v, const Json& in, FieldReader&) { v = detail::ReadFloat(in); }
    static void Copy(float& d, const float& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static void Write(const std::string& v, Json& out, const FieldWriter&) { detail::WriteString(out, v); }
    static void Read(std::string& v, const Json& in, FieldReader&);
    static void Copy(std::string& d, const std::string& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<Vec2> {
    static std::string TypeName() { return "Vec2"; }
    static void Write(const Vec2& v, Json& out, const FieldWriter&) { detail::WriteFloats(out, &v.x, 2); }
    static void Read(Vec2& v, const Json& in, FieldReader&) { detail::ReadFloats(in, &v.x, 2, "[x, y]"); }
    static void Copy(Vec2& d, const Vec2& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static std::string TypeName() { return "Vec3"; }
    static void Write(const Vec3& v, Json& out, const FieldWriter&) { detail::WriteFloats(out, &v.x, 3); }
    static void Read(Vec3& v, const Json& in, FieldReader&) { detail::ReadFloats(in, &v.x, 3, "[x, y, z]"); }
    static void Copy(Vec3& d, const Vec3& s, const RefRemap&) { d = s; }
};

// Written as Euler degrees [x, y, z]; read from Euler degrees or [x, y, z, w].
template <>
struct FieldTraits<Quat> {
    static std::string TypeName() { return "Quat"; }
    static void Write(const Quat& v, Json& out, const FieldWriter&);
    static void Read(Quat& v, const Json& in, FieldReader&);
    static void Copy(Quat& d, const Quat& s, const RefRemap&) { d = s; }
};

// [r, g, b] or [r, g, b, a], 0 to 1.
template <>
struct FieldTraits<Color> {
    static std::string TypeName() { return "Color"; }
    static void Write(const Color& v, Json& out, const FieldWriter&) { detail::WriteFloats(out, &v.r, 4); }
    static void Read(Color& v, const Json& in, FieldReader&);
    static void Copy(Color& d, const Color& s, const RefRemap&) { d = s; }
};

namespace detail {
// A name of the table, or one of its values as a number; FieldError otherwise.
int64_t ReadEnum(const Json& in, const EnumNames& names, FieldReader& reader);
}  // namespace detail

// Written by name (EnumNames); read from a name or a number, either of them one of the
// enumeration's. An enumeration without a name table is written and read as its number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return "enum " + ShortTypeName(typeid(E)); }
    static void Write(const E& v, Json& out, const FieldWriter&) {
        if constexpr (NamedEnum<E>) {
            if (std::string_view name = NamesOf<E>().NameOf(static_cast<int64_t>(v)); !name.empty()) {
                detail::WriteString(out, name);
                return;
            }
        }
        detail::WriteInt(out, static_cast<int64_t>(v));
    }
    static void Read(E& v, const Json& in, FieldReader& r) {
        if constexpr (NamedEnum<E>) {
            v = static_cast<E>(detail::ReadEnum(in, NamesOf<E>(), r));
        } else {
            int32_t i = 0;
            FieldTraits<int32_t>::Read(i, in, r);
            v = static_cast<E>(i);
        }
    }
    static void Copy(E& d, const E& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string TypeName() { return "Ref<GameObject>"; }
    static void Write(const Ref<GameObject>& v, Json& out, const FieldWriter& w) {
        detail::WriteObjectRef(w, v, out);
    }
    static void Read(Ref<GameObject>& v, const Json& in, FieldReader& r) { v = r.ObjectRef(in); }
    static void Copy(Ref<GameObject>& d, const Ref<GameObject>& s, const RefRemap& m) {
        d = Ref<GameObject>(m.MapObject(s.handle()));
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string TypeName() { return "Ref<" + ShortTypeName(typeid(C)) + ">"; }
    static void Write(const Ref<C>& v, Json& out, const FieldWriter& w) {
        detail::WriteComponentRef(w, Ref<Component>(v), out);
    }
    static void Read(Ref<C>& v, const Json& in, FieldReader& r) {
        Ref<Component> c = r.ComponentRef(in, &Accepts, ShortTypeName(typeid(C)));
        v = RefCast<C>(c);
    }
    static void Copy(Ref<C>& d, const Ref<C>& s, const RefRemap& m) {
        d = Ref<C>(m.MapComponent(s.handle()));
    }
    static bool Accepts(const Component* c) { return dynamic_cast<const C*>(c) != nullptr; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldTraits<T>::TypeName() + ">"; }
    static void Write(const std::vector<T>& v, Json& out, const FieldWriter& w) {
        detail::WriteArray(out);
        for (const auto& e : v) FieldTraits<T>::Write(e, detail::AppendNull(out), w);
    }
    static void Read(std::vector<T>& v, const Json& in, FieldReader& r) {
        detail::ExpectKind(in, detail::IsArray(in), "a list");
        std::vector<T> out(detail::Size(in));
        for (size_t i = 0; i < out.size(); ++i) {
            try {
                FieldTraits<T>::Read(out[i], detail::Element(in, i), r);
            } catch (const FieldError& e) {
                // Built by appending: GCC 12 warns (-Wrestrict, falsely) on "[" + std::string&&.
                std::string where = "[";
                where += std::to_string(i);
                where += "]: ";
                throw FieldError(where + e.what());
            }
        }
        v = std::move(out);
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const RefRemap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], m);
    }
};

// One declared field. `self` is a pointer to the declaring table's class.
struct Field {
    std::string_view name;
    std::string (*typeName)();
    void (*write)(const void* self, Json& out, const FieldWriter& w);
    void (*read)(void* self, const Json& in, FieldReader& r);
    void (*copy)(void* dst, const void* src, const RefRemap& m);
};

template <class Owner, auto Member>
Field MakeField(std::string_view name) {
    using T = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
    return Field{name, &FieldTraits<T>::TypeName,
                 [](const void* self, Json& out, const FieldWriter& w) {
                     FieldTraits<T>::Write(static_cast<const Owner*>(self)->*Member, out, w);
                 },
                 [](void* self, const Json& in, FieldReader& r) {
                     FieldTraits<T>::Read(static_cast<Owner*>(self)->*Member, in, r);
                 },
                 [](void* dst, const void* src, const RefRemap& m) {
                     FieldTraits<T>::Copy(static_cast<Owner*>(dst)->*Member,
                                          static_cast<const Owner*>(src)->*Member, m);
                 }};
}

namespace detail {
// Whether c is an instance of the component class registered as className; FieldError when no
// class is registered under that name.
bool IsInstanceOfRegistered(std::string_view className, const Component* c);
}  // namespace detail

// A class name as a template argument (MECH_REF_FIELD).
template <size_t N>
struct ClassName {
    char text[N]{};
    constexpr ClassName(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    // Without namespace qualifiers: the name the class is registered under.
    constexpr std::string_view Short() const {
        const std::string_view full(text, N - 1);
        const size_t cut = full.rfind("::");
        return cut == std::string_view::npos ? full : full.substr(cut + 2);
    }
};

// A reference field to a component class C that the table's source only declares: reading checks
// a component against the class registered under C's name instead of C itself, so the table
// compiles without C's definition. Written, copied and typed ("Ref<C>") as a Ref<C> field is.
template <class Owner, auto Member, class C, ClassName Name>
Field MakeRefFieldByName(std::string_view name) {
    using R = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
    static_assert(std::is_same_v<R, Ref<C>>, "MECH_REF_FIELD names another class than the field's");
    return Field{name,
                 [] {
                     // Appended: GCC 12 warns (-Warray-bounds, falsely) on "Ref<" + std::string&&.
                     std::string type = "Ref<";
                     type += Name.Short();
                     type += '>';
                     return type;
                 },
                 [](const void* self, Json& out, const FieldWriter& w) {
                     detail::WriteComponentRef(
                         w, Ref<Component>((static_cast<const Owner*>(self)->*Member).handle()), out);
                 },
                 [](void* self, const Json& in, FieldReader& r) {
                     const Ref<Component> found = r.ComponentRef(
                         in,
                         [](const Component* c) { return detail::IsInstanceOfRegistered(Name.Short(), c); },
                         Name.Short());
                     static_cast<Owner*>(self)->*Member = R(found.handle());
                 },
                 [](void* dst, const void* src, const RefRemap& m) {
                     static_cast<Owner*>(dst)->*Member =
                         R(m.MapComponent((static_cast<const Owner*>(src)->*Member).handle()));
                 }};
}

// The fields a class declares itself, and the table of the class it derives from.
struct FieldTable {
    const FieldTable* base = nullptr;
    std::vector<Field> fields;
    // Pointer to this table's class inside a component (nullptr for plain records).
    void* (*fromComponent)(Component*) = nullptr;

    template <class Class, class Base>
    static FieldTable Of(std::vector<Field> own) {
        static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>,
                      "the field table names a base that is not a base class of the class");
        FieldTable t;
        t.base = &Base::Fields();
        t.fields = std::move(own);
        if constexpr (std::is_base_of_v<Component, Class>) {
            t.fromComponent = [](Component* c) -> void* { return static_cast<Class*>(c); };
        }
        return t;
    }
    // A table of a plain (non-component) class without a base.
    template <class Class>
    static FieldTable Plain(std::vector<Field> own) {
        FieldTable t;
        t.fields = std::move(own);
        return t;
    }

    // Visits every field, the base classes' first: f(const Field&, void* self).
    template <class F>
    void ForEach(Component* c, F&& f) const {
        if (base) base->ForEach(c, f);
        void* self = fromComponent ? fromComponent(c) : nullptr;
        for (const Field& field : fields) f(field, self);
    }
    // Finds a field by name, searching base classes too; self is set for the component.
    const Field* Find(std::string_view name, Component* c, void** self) const;
};

}  // namespace host

#define MECH_FIELD(member) ::host::MakeField<FieldOwner, &FieldOwner::member>(#member)
// A Ref<Class> field whose class is only declared where the table is (MakeRefFieldByName).
#define MECH_REF_FIELD(member, Class) \
    ::host::MakeRefFieldByName<FieldOwner, &FieldOwner::member, Class, #Class>(#member)

#define MECH_FIELDS(Class, Base, ...)                                                               \
public:                                                                                             \
    using FieldOwner = Class;                                                                       \
    static const ::host::FieldTable& Fields() {                                                     \
        static const ::host::FieldTable table = ::host::FieldTable::Of<Class, Base>({__VA_ARGS__}); \
        return table;                                                                               \
    }
