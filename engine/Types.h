/*
 * Small structs that hold plain numbers and own nothing, so they can be copied freely. Vec2 and
 * Size make up Rect, whose edges are computed from origin and size on each call and drive the hit
 * and overlap tests. AffineTransform maps points, and composes or inverts to give new transforms
 * rather than changing itself.
 */
#pragma once
// Plain value types of the engine: points, sizes, rectangles, colours and 2D
// affine transforms. Coordinates are design points, origin bottom-left.
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares floats exactly: results that differ only by rounding are unequal, and a NaN equals
    // nothing, itself included.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const;
    float distance(Vec2 o) const;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Edges are inclusive; a negative height is not normalised.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }
    constexpr bool containsPoint(Vec2 p) const {
        // With a negative width or height the maximum lies below the minimum and no point passes.
        // A zero-sized rectangle still contains its own origin.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Only a strict gap on one axis separates two rectangles, so touching counts as meeting:
        // spans 0..10 and 10..20 intersect.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which is what lets identity() return an empty initialiser;
    // changing one changes both.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `first`: result(p) = this(first(p))
    AffineTransform after(const AffineTransform& first) const;
    AffineTransform inverted() const;
    Rect applyToRect(const Rect& r) const;  // axis-aligned bounds of the transformed rect
};

// The GLES renderer mixes Normal by source alpha, while Additive adds the alpha-weighted source to
// what is already there.
enum class BlendMode { Normal, Additive };

}  // namespace engine
