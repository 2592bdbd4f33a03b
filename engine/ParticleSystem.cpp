#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "Canvas.h"

namespace engine {

struct ParticleSystemQuad::Particle {
    Vec2 position, direction;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    float radialAccel = 0, tangentialAccel = 0;
};

// A generator of its own, so explosions never consume the game's random sequence.
struct ParticleSystemQuad::Rng {
    std::mt19937 engine{20240611u};
    std::uniform_real_distribution<float> spread{-1.0f, 1.0f};
    float minusOneToOne() { return spread(engine); }
};

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(unsigned totalParticles) {
    return createWith<ParticleSystemQuad>(
        [&](ParticleSystemQuad& p) { return p.initWithTotalParticles(totalParticles); });
}

ParticleSystemQuad::ParticleSystemQuad() : rng_(std::make_unique<Rng>()) {}

ParticleSystemQuad::~ParticleSystemQuad() = default;

bool ParticleSystemQuad::initWithTotalParticles(unsigned totalParticles) {
    if (!Node::init()) return false;
    total_ = totalParticles;
    particles_.clear();
    particles_.reserve(total_);
    duration = kDurationInfinity;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = duration;
    emitCounter_ = 0;
}

unsigned ParticleSystemQuad::getParticleCount() const { return static_cast<unsigned>(particles_.size()); }

void ParticleSystemQuad::setTexture(Texture2D* texture, const Rect& rectInPixels) {
    texture_ = texture;
    textureRect_ = rectInPixels;
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (frame != nullptr) setTexture(frame->getTexture(), frame->getRect());
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::emitOne() {
    Rng& r = *rng_;
    Particle p;
    p.position = {posVar.x * r.minusOneToOne(), posVar.y * r.minusOneToOne()};
    p.timeToLive = std::max(0.0f, life + lifeVar * r.minusOneToOne());

    const Color4F start{clamp01(startColor.r + startColorVar.r * r.minusOneToOne()),
                        clamp01(startColor.g + startColorVar.g * r.minusOneToOne()),
                        clamp01(startColor.b + startColorVar.b * r.minusOneToOne()),
                        clamp01(startColor.a + startColorVar.a * r.minusOneToOne())};
    const Color4F end{clamp01(endColor.r + endColorVar.r * r.minusOneToOne()),
                      clamp01(endColor.g + endColorVar.g * r.minusOneToOne()),
                      clamp01(endColor.b + endColorVar.b * r.minusOneToOne()),
                      clamp01(endColor.a + endColorVar.a * r.minusOneToOne())};
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};

    const float startS = std::max(0.0f, startSize + startSizeVar * r.minusOneToOne());
    p.size = startS;
    if (endSize != kEndSizeEqualToStartSize) {
        const float endS = std::max(0.0f, endSize + endSizeVar * r.minusOneToOne());
        p.deltaSize = (endS - startS) / ttl;
    }
    const float startA = startSpin + startSpinVar * r.minusOneToOne();
    const float endA = endSpin + endSpinVar * r.minusOneToOne();
    p.rotation = startA;
    p.deltaRotation = (endA - startA) / ttl;

    const float radians = (angle + angleVar * r.minusOneToOne()) * std::numbers::pi_v<float> / 180.0f;
    const float s = speed + speedVar * r.minusOneToOne();
    p.direction = Vec2(std::cos(radians), std::sin(radians)) * s;
    p.radialAccel = radialAccel + radialAccelVar * r.minusOneToOne();
    p.tangentialAccel = tangentialAccel + tangentialAccelVar * r.minusOneToOne();
    particles_.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
    if (active_ && emissionRate > 0) {
        const double rate = 1.0 / emissionRate;
        if (particles_.size() < total_) emitCounter_ += dt;
        while (particles_.size() < total_ && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration != kDurationInfinity && duration < elapsed_) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        const float distance = p.position.length();
        if (distance > 0) radial = p.position * (1.0f / distance);
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + gravity;
        p.direction += accel * dt;
        p.position += p.direction * dt;
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) {
    if (particles_.empty()) return;
    const float texW = texture_ ? std::max(1.0f, static_cast<float>(texture_->getPixelsWide())) : 1.0f;
    const float texH = texture_ ? std::max(1.0f, static_cast<float>(texture_->getPixelsHigh())) : 1.0f;
    const Rect uv = texture_ ? Rect(textureRect_.getMinX() / texW, textureRect_.getMinY() / texH,
                                    textureRect_.size.width / texW, textureRect_.size.height / texH)
                             : Rect(0, 0, 1, 1);
    std::vector<Vertex>& vertices = vertices_;
    vertices.clear();
    vertices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float half = p.size / 2.0f;
        const float radians = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        const Vec2 uvs[4] = {{uv.getMinX(), uv.getMaxY()},
                             {uv.getMaxX(), uv.getMaxY()},
                             {uv.getMaxX(), uv.getMinY()},
                             {uv.getMinX(), uv.getMinY()}};
        const Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                            static_cast<std::uint8_t>(toByte(p.color.a) * opacity / 255)};
        Vertex corner[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 local =
                p.position + Vec2(offsets[k].x * c - offsets[k].y * s, offsets[k].x * s + offsets[k].y * c);
            corner[k] = Vertex{toScreen.apply(local), uvs[k], color};
        }
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(corner[k]);
    }
    canvas.drawTriangles(texture_.get(), vertices.data(), static_cast<int>(vertices.size()),
                         additive_ ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace engine
