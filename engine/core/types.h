// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Value types shared by the engine and the game: text, points, vectors,
// quaternions and colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Varno {

using String = std::string;

namespace Global {
constexpr float pi = 3.1415926535897932f;
}

struct Point2i {
    int x = 0, y = 0;
    constexpr Point2i() = default;
    constexpr Point2i(int x_, int y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const Point2i&, const Point2i&) = default;
    friend constexpr bool operator<(const Point2i& a, const Point2i& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

struct Vector2f {
    float x = 0, y = 0;
    constexpr Vector2f() = default;
    constexpr Vector2f(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2f operator+(const Vector2f& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2f operator-(const Vector2f& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2f operator-() const { return {-x, -y}; }
    constexpr Vector2f operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2f operator/(float s) const { return {x / s, y / s}; }
    Vector2f& operator+=(const Vector2f& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    friend constexpr bool operator==(const Vector2f&, const Vector2f&) = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // The zero vector normalizes to itself, never to NaN.
    Vector2f normalized() const {
        const float m = magnitude();
        return m > 0 ? Vector2f(x / m, y / m) : Vector2f();
    }
};

// Points and vectors share one representation; the names say the role.
using Point2f = Vector2f;

// A rectangle by its upper-left and lower-right corners. Underneath it is
// the pair of them, as the camera and view rectangles are defined; code
// names the corner it means.
struct Rect2f : std::pair<Point2f, Point2f> {
    using std::pair<Point2f, Point2f>::pair;
    constexpr Rect2f() = default;
    constexpr Rect2f(const std::pair<Point2f, Point2f>& corners) : std::pair<Point2f, Point2f>(corners) {}
    constexpr const Point2f& upper_left() const { return first; }
    constexpr const Point2f& lower_right() const { return second; }
    constexpr Point2f& upper_left() { return first; }
    constexpr Point2f& lower_right() { return second; }
    constexpr float width() const { return second.x - first.x; }
    constexpr float height() const { return second.y - first.y; }
    constexpr Point2f centre() const { return (first + second) / 2; }
    // Grows, where it must, to take in `p`.
    constexpr void take_in(const Point2f& p) {
        first = Point2f(std::min(first.x, p.x), std::min(first.y, p.y));
        second = Point2f(std::max(second.x, p.x), std::max(second.y, p.y));
    }
};

struct Vector3f {
    float x = 0, y = 0, z = 0;
    constexpr Vector3f() = default;
    constexpr Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3f operator+(const Vector3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3f operator-(const Vector3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3f operator-() const { return {-x, -y, -z}; }
    constexpr Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
    friend constexpr bool operator==(const Vector3f&, const Vector3f&) = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};
using Point3f = Vector3f;

inline Vector3f cross(const Vector3f& a, const Vector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A turn. Axis_Angle(axis, angle) turns by `angle` so that, about the axis
// (0, 0, -1), (1, 0, 0) is carried toward (0, 1, 0) (the engine's screen sense,
// y down). Unary minus is the inverse turn.
struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;

    static Quaternion Axis_Angle(const Vector3f& axis, float angle) {
        const float m = axis.magnitude();
        if (m <= 0) return {};
        const float s = -std::sin(angle / 2) / m;
        return {std::cos(angle / 2), axis.x * s, axis.y * s, axis.z * s};
    }
    Quaternion operator-() const { return {w, -x, -y, -z}; }
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    Vector3f operator*(const Vector3f& v) const {
        const Vector3f u(x, y, z);
        const Vector3f t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
};

// Built as (alpha, red, green, blue), each 0 to 1; the default is opaque white.
struct Color {
    float a = 1, r = 1, g = 1, b = 1;
    constexpr Color() = default;
    constexpr Color(float alpha, float red, float green, float blue) : a(alpha), r(red), g(green), b(blue) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace Varno
