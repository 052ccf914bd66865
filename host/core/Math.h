// Vectors, quaternions and colours of the host. Space: Y up, +Z forward, +X right (left-handed);
// angles are degrees at every interface; Euler angles apply Z, then X, then Y.
#pragma once

#include <cmath>
#include <cstdint>

namespace host {

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this before calling std::sin and the like, which take radians: 90 * kDeg2Rad
// is kPi / 2.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // A length of 1e-6 or less gives the zero vector instead of a division by almost nothing, so
    // the result has length 1 or 0. For (3, 4), m is 5 and the result (0.6, 0.8).
    Vec2 normalized() const {
        float m = magnitude();
        return m > 1e-6f ? *this / m : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly. Computed values that should match can differ by rounding;
    // ApproxEqual takes a tolerance for those.
    constexpr bool operator==(const Vec3&) const = default;
    // Saves the square root when lengths are only compared: to test for a length under 5, compare
    // this with 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Uses the same 1e-6 cut-off as Vec2, so a caller that needs a real direction must check for
    // the zero vector.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-6f ? *this / m : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments sets the sign: Cross(right, up) is (0, 0, 1), which is forward, and
// Cross(up, right) is its negative.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}
// t is not clamped, so values outside [0, 1] run past the ends: from 0 to 10 with t = 1.5, a
// component becomes 15. Pass t through Clamp01 to stop at the ends.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Smallest signed difference b - a between two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
bool ApproxEqual(Vec3 a, Vec3 b, float eps = 1e-4f);

// The vector part is x, y, z and the scalar part is w; the default value is the identity, so an
// unset rotation turns nothing.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    // Rotation by Euler angles in degrees, applied Z, then X, then Y.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    // The components are the angles about x, y and z; their order in the vector is not the order
    // of application.
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quat AngleAxis(float deg, Vec3 axis);
    // Rotation whose +Z points along forward and whose +Y is as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat Slerp(Quat a, Quat b, float t);
    // Slerp that extrapolates for t outside [0, 1] (overshooting eases).
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static float Angle(Quat a, Quat b);
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    // This negates the vector part only, which inverts the rotation just for quaternions of unit
    // length; normalize others first.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    // Compares components, not rotations: q and its negation turn a vector the same way yet
    // compare unequal.
    constexpr bool operator==(const Quat&) const = default;
};

float Dot(Quat a, Quat b);

struct Color {
    // The default is opaque white, not black or transparent.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels, and t is not clamped. Halfway from clear to white is
// (0.5, 0.5, 0.5, 0.5).
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Column-major 4x4 matrix, for the renderer and for transform chains.
struct Mat4 {
    // The element at row r and column c is m[c * 4 + r], so row 1 of column 2 is m[9]. The default
    // is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 inverse() const;
};

}  // namespace host
