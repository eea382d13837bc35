/*
 * Does the engine's arithmetic on small values that are copied freely and share no state.
 * Rotations carry most of the logic: Euler builds one turn per axis through AngleAxisRad and
 * multiplies them, the product turns vectors through an operator built on Vector3::Cross, and
 * eulerAngles takes the angles back out. The quaternion code expects unit length and nothing here
 * restores it, so values built by hand must already be normalised. Equality compares components
 * exactly; Approximately is the tolerant test for Vector3.
 */
#pragma once
// Value types of the engine: vectors, rotations, colours, rectangles. Plain structs, float
// components, the platform's conventions (left-handed, degrees for Euler angles).
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/clr/String.h"

namespace gs::engine {

// Texts and hashes as the engine gives them: "(1.0, 2.0)" (F1 per component, or the given
// number format), colours "RGBA(1.000, ...)" (F3); hashes from the components' bits.
#define GS_ENGINE_VALUE_TEXT                              \
    gs::String ToString() const;                          \
    gs::String ToString(std::u16string_view format) const; \
    int32_t GetHashCode() const;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    GS_ENGINE_VALUE_TEXT
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Two components put the point on the plane z = 0, so a braced pair is accepted where a
    // Vector3 is wanted.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Exact comparison; the platform's == is approximate, see Approximately.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: x cross y gives +z, y cross x gives -z.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        float m = magnitude();
        // Shorter vectors give zero instead of a division by nearly nothing, so callers must
        // expect a result of length 0 as well as 1.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // t is held to 0..1, so the result never runs past b: from 0 to 10 with t = 1.5 gives 10,
        // not 15.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    GS_ENGINE_VALUE_TEXT
};

// The distance must be strictly below eps, so with eps = 0 even equal vectors fail the test.
inline bool Approximately(Vector3 a, Vector3 b, float eps = 1e-5f) {
    return (a - b).magnitude() < eps;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    GS_ENGINE_VALUE_TEXT
};

struct Quaternion {
    // w starts at 1 so that a default quaternion is the identity and leaves vectors as they are.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands gives a
    // different rotation in general.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Turns v without building a matrix; q must have unit length. For 90 degrees about y, q is
    // about (0, 0.707, 0, 0.707): v = (0, 0, 1) gives t = (1.414, 0, 0), the w term adds (1, 0,
    // 0), the last cross adds (0, 0, -1), and the result is (1, 0, 0).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }   // unit quaternions
    // Rotation by z, then x, then y (degrees), as the platform composes Euler angles.
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    Vector3 eulerAngles() const;
    GS_ENGINE_VALUE_TEXT
};

// axis must have unit length, or the quaternion won't. The half angle is used because rotating a
// vector applies the quaternion twice.
inline Quaternion AngleAxisRad(float rad, Vector3 axis) {
    float s = std::sin(rad / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(rad / 2)};
}

inline Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    constexpr float d2r = 3.14159265358979f / 180.0f;
    Quaternion qx = AngleAxisRad(ex * d2r, {1, 0, 0});
    Quaternion qy = AngleAxisRad(ey * d2r, {0, 1, 0});
    Quaternion qz = AngleAxisRad(ez * d2r, {0, 0, 1});
    // The rightmost factor acts first, which gives the order z, x, y. eulerAngles relies on this
    // same order.
    return qy * qx * qz;
}

// The x angle comes from asin and so lies within 90 degrees of zero before wrapping. Other inputs
// return as an equivalent triple: Euler(120, 0, 0) reads back as about (60, 180, 180).
inline Vector3 Quaternion::eulerAngles() const {
    constexpr float r2d = 180.0f / 3.14159265358979f;
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey, ez;
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    } else {
        // Within about 0.8 degrees of straight up or down, the y and z turns share one axis and
        // can't be told apart, so the whole turn goes to y and z is set to 0.
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    // fmod keeps the sign, so negative angles are lifted by a full turn: -90 becomes 270.
    auto wrap = [](float deg) { deg = std::fmod(deg, 360.0f); return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ex * r2d), wrap(ey * r2d), wrap(ez * r2d)};
}

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    GS_ENGINE_VALUE_TEXT
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    GS_ENGINE_VALUE_TEXT
};

// A colour of four bytes.
struct Color32 {
    // Alpha starts at 0 here, while a default Color is opaque.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(Color32 p, Color32 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
    GS_ENGINE_VALUE_TEXT
};

// An axis-aligned box: centre and half size.
struct Bounds {
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size and stores half: a size of (2, 4, 6) gives extents (1, 2, 3).
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    friend constexpr bool operator==(Bounds a, Bounds b) { return a.center == b.center && a.extents == b.extents; }
    GS_ENGINE_VALUE_TEXT
};

// Row-major element names (m<row><column>), column vectors: M * v.
struct Matrix4x4 {
    // The default is the zero matrix, not the identity.
    float m[4][4] = {};
    constexpr Matrix4x4() = default;
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (a.m[r][c] != b.m[r][c]) return false;
        return true;
    }
    GS_ENGINE_VALUE_TEXT
};

}  // namespace gs::engine
