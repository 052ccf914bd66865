// A setting of a physics component (a collider's size, a body's mass): reads as its value, and
// giving it a different value (in code, or through the field table when loading, copying or
// editing in the console) tells its component, which tells the physics. The physics then looks at
// that component alone at its next sync instead of comparing every component's settings each time.
#pragma once

#include <string>
#include <utility>

#include "host/core/Field.h"
#include "host/core/Math.h"

namespace host {

namespace detail {
template <class T>
struct SettingValue {
    T value_;
};
// What a setting shows of its value besides the value itself: nothing, or a vector's components,
// so that `box->size.x` reads as it does of a plain field (and cannot be written past the setting).
template <class T>
struct SettingParts {
    explicit SettingParts(const T&) {}
};
template <>
struct SettingParts<Vec3> {
    explicit SettingParts(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    SettingParts(const SettingParts&) = delete;
    SettingParts& operator=(const SettingParts&) { return *this; }  // the components stay bound
    const float& x;
    const float& y;
    const float& z;
};
}  // namespace detail

template <class T, class Owner>
class Setting : private detail::SettingValue<T>, public detail::SettingParts<T> {
    using detail::SettingValue<T>::value_;

public:
    Setting(Owner* owner, T value)
        : detail::SettingValue<T>{std::move(value)}, detail::SettingParts<T>(value_), owner_(owner) {}
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting& other) { return *this = other.value_; }
    Setting& operator=(const T& v) {
        if (!(value_ == v)) {
            value_ = v;
            owner_->SettingChanged();
        }
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }
    // A reference setting reads its target as a plain reference field does.
    auto Get() const requires requires(const T& v) { v.Get(); }
    { return value_.Get(); }
    friend bool operator==(const Setting& a, const T& b) { return a.value_ == b; }
    // Arithmetic reads the value, as it would of a plain field (vectors have member operators).
    template <class U>
    friend auto operator+(const Setting& a, const U& b) -> decltype(std::declval<const T&>() + b) {
        return a.value_ + b;
    }
    template <class U>
    friend auto operator-(const Setting& a, const U& b) -> decltype(std::declval<const T&>() - b) {
        return a.value_ - b;
    }
    template <class U>
    friend auto operator*(const Setting& a, const U& b) -> decltype(std::declval<const T&>() * b) {
        return a.value_ * b;
    }
    template <class U>
    friend auto operator/(const Setting& a, const U& b) -> decltype(std::declval<const T&>() / b) {
        return a.value_ / b;
    }

private:
    Owner* owner_;
};

// Read, written and copied as its value.
template <class T, class Owner>
struct FieldTraits<Setting<T, Owner>> {
    static std::string TypeName() { return FieldTraits<T>::TypeName(); }
    static void Write(const Setting<T, Owner>& v, Json& out, const FieldWriter& w) {
        FieldTraits<T>::Write(v.get(), out, w);
    }
    static void Read(Setting<T, Owner>& v, const Json& in, FieldReader& r) {
        T value = v.get();
        FieldTraits<T>::Read(value, in, r);
        v = value;
    }
    static void Copy(Setting<T, Owner>& d, const Setting<T, Owner>& s, const RefRemap& m) {
        T value = d.get();
        FieldTraits<T>::Copy(value, s.get(), m);
        d = value;
    }
};

}  // namespace host
