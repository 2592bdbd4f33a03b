#pragma once
// A quad particle system in gravity mode. Particles live in the system's own
// coordinates (the node's position is the emitter). It draws its own random
// numbers from a private generator, so explosions never disturb the game's
// random sequence.
#include <memory>
#include <vector>

#include "Backend.h"
#include "Node.h"
#include "Texture.h"

namespace engine {

class ParticleSystemQuad : public Node {
public:
    static constexpr float kEndSizeEqualToStartSize = -1.0f;
    static constexpr float kDurationInfinity = -1.0f;

    static ParticleSystemQuad* create(unsigned totalParticles);
    ParticleSystemQuad();
    ~ParticleSystemQuad() override;
    const char* kind() const override { return "ParticleSystemQuad"; }
    virtual bool initWithTotalParticles(unsigned totalParticles);

    void resetSystem();  // a fresh emission from the start
    void stopSystem();   // stops emitting; living particles finish their lives
    bool isActive() const { return active_; }
    unsigned getParticleCount() const;
    unsigned getTotalParticles() const { return total_; }

    float duration = 0, life = 0, lifeVar = 0, emissionRate = 0;
    float speed = 0, speedVar = 0, angle = 0, angleVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 gravity, posVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool autoRemoveOnFinish = false;

    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }
    void setTexture(Texture2D* texture, const Rect& rectInPixels);
    void setDisplayFrame(SpriteFrame* frame);  // texture and rect of an atlas frame
    Texture2D* getTexture() const { return texture_.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;

    struct Particle;

private:
    void emitOne();
    unsigned total_ = 0;
    bool active_ = false, additive_ = false;
    double elapsed_ = 0, emitCounter_ = 0;
    RefPtr<Texture2D> texture_;
    Rect textureRect_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // the last drawing's, kept for its room
    struct Rng;
    std::unique_ptr<Rng> rng_;
};

}  // namespace engine
