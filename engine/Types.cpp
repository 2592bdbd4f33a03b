/*
 * Out-of-line maths for vectors and affine transforms: lengths, composition, inversion and the
 * bounds of a transformed rectangle.
 */
#include "Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distance(Vec2 o) const { return (*this - o).length(); }

AffineTransform AffineTransform::after(const AffineTransform& first) const {
    return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A zero determinant flattens the plane to a line or a point and has no inverse; the caller
    // gets the identity instead of a division by zero.
    if (det == 0.0f) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are mapped: a quarter turn takes
    // (0,0,2,1) to (-1,0,1,2).
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
