#pragma once
#include "Sprite.h"

namespace engine {

// Shows part of a sprite: a bar growing from `midpoint` along `barChangeRate`,
// or a radial sweep clockwise from 12 o'clock about `midpoint`.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);  // null when sprite is null
    ProgressTimer();
    const char* kind() const override { return "ProgressTimer"; }
    bool initWithSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type t) { type_ = t; }
    float getPercentage() const { return percentage_; }
    void setPercentage(float p);  // clamped to 0..100 for drawing, stored as given
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& m) { midpoint_ = m; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& r) { barChangeRate_ = r; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace engine
