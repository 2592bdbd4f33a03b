#include "ProgressTimer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Canvas.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Maps points of the unit square (y up) to screen vertices of the sprite picture.
struct UnitSquareMapper {
    const AffineTransform& toScreen;
    Size size;
    Rect texRect;
    float texWidth, texHeight;
    Color4B color;

    Vertex vertex(Vec2 unit) const {
        Vertex v;
        v.position = toScreen.apply({unit.x * size.width, unit.y * size.height});
        v.uv = {(texRect.getMinX() + unit.x * texRect.size.width) / texWidth,
                (texRect.getMinY() + (1.0f - unit.y) * texRect.size.height) / texHeight};
        v.color = color;
        return v;
    }
};

// Clockwise angle of `p` seen from `centre`, 0 at 12 o'clock, in [0, 2 pi).
float clockAngle(Vec2 centre, Vec2 p) {
    float a = std::atan2(p.x - centre.x, p.y - centre.y);
    if (a < 0) a += kTwoPi;
    return a;
}

// Where a ray from `centre` (inside the unit square) at clock angle `a` leaves the square.
Vec2 squareExit(Vec2 centre, float a) {
    const Vec2 dir(std::sin(a), std::cos(a));
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -centre.y / dir.y);
    return centre + dir * t;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (sprite == nullptr) return nullptr;
    return createWith<ProgressTimer>([&](ProgressTimer& p) { return p.initWithSprite(sprite); });
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr || !Node::init()) return false;
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float p) { percentage_ = p; }

void ProgressTimer::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) {
    if (!sprite_ || sprite_->getTexture() == nullptr) return;
    const float fraction = std::clamp(percentage_, 0.0f, 100.0f) / 100.0f;
    if (fraction <= 0) return;
    Texture2D* texture = sprite_->getTexture();
    const Color3B& c = sprite_->getColor();
    const UnitSquareMapper map{toScreen,
                               getContentSize(),
                               sprite_->getTextureRect(),
                               std::max(1.0f, static_cast<float>(texture->getPixelsWide())),
                               std::max(1.0f, static_cast<float>(texture->getPixelsHigh())),
                               Color4B{c.r, c.g, c.b, opacity}};
    std::vector<Vertex> vertices;
    const Vec2 mid(std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f));

    if (type_ == Type::Bar) {
        // Along each axis the bar covers (1 - rate) + fraction * rate of the
        // picture, centred on the midpoint and kept inside the picture.
        Vec2 lo, hi;
        const float rates[2] = {barChangeRate_.x, barChangeRate_.y};
        const float mids[2] = {mid.x, mid.y};
        float los[2], his[2];
        for (int axis = 0; axis < 2; ++axis) {
            const float extent = (1.0f - rates[axis]) + fraction * rates[axis];
            los[axis] = mids[axis] - extent / 2.0f;
            his[axis] = mids[axis] + extent / 2.0f;
            if (los[axis] < 0) {
                his[axis] -= los[axis];
                los[axis] = 0;
            }
            if (his[axis] > 1) {
                los[axis] -= his[axis] - 1;
                his[axis] = 1;
            }
        }
        lo = {std::max(0.0f, los[0]), std::max(0.0f, los[1])};
        hi = {his[0], his[1]};
        const Vertex bl = map.vertex(lo), br = map.vertex({hi.x, lo.y}), tr = map.vertex(hi),
                     tl = map.vertex({lo.x, hi.y});
        vertices = {bl, br, tr, bl, tr, tl};
    } else {
        // A fan about the midpoint from 12 o'clock clockwise, through every
        // corner of the picture that the sweep passes.
        const float sweep = fraction * kTwoPi;
        std::vector<Vec2> rim{squareExit(mid, 0)};
        std::array<std::pair<float, Vec2>, 4> corners{};
        const Vec2 squareCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
            corners[static_cast<std::size_t>(i)] = {clockAngle(mid, squareCorners[i]), squareCorners[i]};
        std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [angle, corner] : corners)
            if (angle > 0 && angle < sweep) rim.push_back(corner);
        rim.push_back(fraction >= 1.0f ? rim.front() : squareExit(mid, sweep));
        const Vertex centre = map.vertex(mid);
        for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
            vertices.push_back(centre);
            vertices.push_back(map.vertex(rim[i]));
            vertices.push_back(map.vertex(rim[i + 1]));
        }
    }
    if (!vertices.empty())
        canvas.drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), sprite_->getBlendMode());
}

}  // namespace engine
