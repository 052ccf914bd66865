// A setting of a physics component (a collider's size, a body's mass): reads as its value, and
// giving it a different value (in code, or through the field table when loading, copying or
// editing in the console) tells its component, which tells the physics. The physics then looks at
// that component alone at its next sync instead of comparing every component's settings each time.
#pragma once

#include <string>
#include <utility>

#include "host/core/Field.h"

namespace host {

template <class T, class Owner>
class Setting {
public:
    Setting(Owner* owner, T value) : owner_(owner), value_(std::move(value)) {}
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
    T value_;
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
