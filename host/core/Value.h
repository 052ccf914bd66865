// Event argument values: bool, 32-bit int, float, string, object and component references, and
// pointers to long-lived plain objects (records, level assets). Read by position, checked.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace host {

class BadValueCast : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A pointer to an object that outlives every event it travels in (a record, an asset).
struct PlainRef {
    const std::type_info* type = nullptr;
    const void* ptr = nullptr;
    bool operator==(const PlainRef& o) const { return ptr == o.ptr; }
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<GameObject>,
                                 Ref<Component>, PlainRef>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int32_t i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Ref<GameObject> o) : v_(o) {}
    template <class C>
    requires std::is_base_of_v<Component, C> Value(Ref<C> c) : v_(Ref<Component>(c)) {}
    template <class T>
    requires(!std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject> && !std::is_same_v<T, char>)
        Value(const T* plain)
        : v_(PlainRef{&typeid(T), plain}) {}

    bool isNone() const { return v_.index() == 0; }
    const char* kindName() const;

    bool AsBool() const { return Get<bool>("bool"); }
    int32_t AsInt() const { return Get<int32_t>("int"); }
    // Accepts an int too, as a float.
    float AsFloat() const;
    const std::string& AsString() const { return Get<std::string>("string"); }
    Ref<GameObject> AsObject() const { return Get<Ref<GameObject>>("object"); }
    Ref<Component> AsComponentRef() const { return Get<Ref<Component>>("component"); }
    template <class C>
    Ref<C> AsComponent() const {
        Ref<C> r = RefCast<C>(AsComponentRef());
        if (!r.alive() && AsComponentRef().alive())
            throw BadValueCast("event argument is another component type");
        return r;
    }
    template <class T>
    const T* AsPlain() const {
        const PlainRef& p = Get<PlainRef>("plain object");
        if (p.type && *p.type != typeid(T))
            throw BadValueCast(std::string("event argument is not a ") + typeid(T).name());
        return static_cast<const T*>(p.ptr);
    }

    const Storage& storage() const { return v_; }
    bool operator==(const Value& o) const { return v_ == o.v_; }
    // A readable form for logs.
    std::string ToString() const;

private:
    template <class T>
    const T& Get(const char* wanted) const {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        throw BadValueCast(std::string("event argument is ") + kindName() + ", not " + wanted);
    }
    Storage v_;
};

using Args = std::span<const Value>;

// The argument at position i, or BadValueCast when there are fewer.
inline const Value& Arg(Args args, size_t i) {
    if (i >= args.size())
        throw BadValueCast("event has " + std::to_string(args.size()) + " arguments, asked for #" +
                           std::to_string(i));
    return args[i];
}

}  // namespace host
