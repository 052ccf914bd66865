/*
 * Steps and compares vectors and angles, builds and blends rotations as quaternions, and composes
 * and inverts 4x4 transforms. Callers pass and receive degrees, while the trigonometry inside runs
 * in radians. Rotations are expected to have unit length, so results that rounding could stretch
 * are normalised again before they are returned. Matrices are stored column by column, with row r
 * of column c at m[c * 4 + r], and products of either kind apply the right-hand operand first.
 */
#include "host/core/Math.h"

#include <algorithm>

namespace host {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.magnitude();
    // Returning the target itself prevents overshoot and lets callers compare for arrival; the
    // second test keeps a tiny distance out of the division below. From 0 to 10 on one axis with
    // maxDelta 3, the result is 3.
    if (dist <= maxDelta || dist < 1e-6f) return target;
    return current + d / dist * maxDelta;
}

// Signed shortest turn from a to b, in (-180, 180]. fmod keeps the sign of b - a, so both
// corrections are needed: from 350 to 10 it gives -340, which becomes 20.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Compares per axis, not by distance, and includes the bound, so an eps of 0 still accepts equal
// vectors.
bool ApproxEqual(Vec3 a, Vec3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    // Half the angle, because rotating a vector multiplies by the quaternion on both sides.
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// The product q * v * conjugate(q) expanded into two cross products; it is a pure rotation only
// for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
}

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    // The cross product's length depends on the angle between up and f, so r is normalised below;
    // u then needs no normalising, as f and r are perpendicular unit vectors.
    Vec3 r = Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = Cross(Vec3::forward(), f);
        if (r.sqrMagnitude() < 1e-12f) r = Vec3::right();
    }
    r = r.normalized();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation the trace is 4w² - 1. Each branch takes the root for a component that is
    // large enough and divides by s, four times that component, so s stays well away from zero.
    // Facing straight back with up kept gives the diagonal -1, 1, -1: trace + 1 is 0, so the third
    // branch runs with s = 4 and y = 1.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) too small to divide by accurately, and a straight blend,
    // normalised, is practically the same there.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, so the result lies in 0 to 180; the cap stops
    // rounding above 1 from making acos return NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // The step becomes a fraction of the whole turn: 30 degrees of a 90 degree gap is t = 1/3.
    // Slerp's clamp turns a negative step into no movement.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
    // turn become 0 and the result stays below 360.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz). The atan2 terms are written
    // without assuming a unit length (1 - 2(x² + y²) as w² - x² - y² + z²): a normalised
    // quaternion is a few units in the last place off, which would turn 90° into 90.00001°.
    Quat q = normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, ww = q.w * q.w;
    float sx = 2.0f * (q.w * q.x - q.y * q.z);  // sin(pitch) = -m12
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = Clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // the general atan2 terms shrink towards zero. The combined turn goes into yaw and roll is set
    // to 0: Euler(90, 30, 10) reads back as (90, 20, 0), the same rotation.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::copysign(90.0f, sx);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), (ww + xx) - (yy + zz)) * kRad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sx) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), (ww + zz) - (xx + yy)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), (ww + yy) - (xx + zz)) * kRad2Deg;
    }
    // Pitch comes from asin in -90 to 90, so a pitch of -30 is reported as 330.
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // Each column is an axis scaled first and then rotated, so points are scaled, rotated and
    // finally moved by t.
    Vec3 cx = r * Vec3{s.x, 0, 0};
    Vec3 cy = r * Vec3{0, s.y, 0};
    Vec3 cz = r * Vec3{0, 0, s.z};
    float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    std::copy(v, v + 16, out.m);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Treats p as having w = 1, so the translation in m[12] to m[14] applies; the bottom row is
// ignored and there is no perspective divide.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, as suits directions and offsets; scale still applies, so the length
// can change.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverts by cofactors: inv first holds the transposed cofactors, unscaled, and is then divided by
// the determinant. This works for a general matrix, not just one made by TRS.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A matrix with no usable inverse yields a default-constructed Mat4. The determinant grows
    // with the cube of a uniform scale, so a scale of 0.00005 (about 1.25e-13) already counts as
    // singular.
    if (std::fabs(det) < 1e-12f) return out;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * det;
    return out;
}

}  // namespace host
