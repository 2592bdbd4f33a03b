/*
 * Sets up a short burst of particles that fly out from one point in straight lines and keep their
 * size. initWithTotalParticles() fills in the preset and tuneBurst() overrides part of it, so
 * tuning has to come afterwards.
 */
#include "LSParticleBomb.h"

namespace {
constexpr unsigned kDefaultParticles = 1500;
}

LSParticleBomb* LSParticleBomb::create() { return engine::create<LSParticleBomb>(); }

LSParticleBomb* LSParticleBomb::node() { return create(); }

LSParticleBomb::LSParticleBomb() { setName("LSParticleBomb"); }

bool LSParticleBomb::init() { return initWithTotalParticles(kDefaultParticles); }

bool LSParticleBomb::initWithTotalParticles(unsigned totalParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(totalParticles)) return false;
    duration = 0.3f;
    gravity = {0, 0};
    speed = 80;
    speedVar = 0;
    radialAccel = 0;
    radialAccelVar = 0;
    tangentialAccel = 0;
    tangentialAccelVar = 0;
    angle = 180;
    // 180 give or take 360 covers the full circle.
    angleVar = 360;
    const engine::Size win = engine::Director::instance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    posVar = {0, 0};
    life = 2.0f;
    lifeVar = 1.0f;
    startSize = 20;
    startSizeVar = 10;
    endSize = kEndSizeEqualToStartSize;
    // 1500 particles over 2 seconds make 750 a second; in the 0.3 seconds of the burst about 225
    // are emitted.
    emissionRate = static_cast<float>(getTotalParticles()) / life;
    startColor = {254 / 255.0f, 100 / 255.0f, 37 / 255.0f, 1.0f};
    startColorVar = {0, 0, 0, 0};
    // The end alpha of 1.01 is the preset's own value.
    endColor = {254 / 255.0f, 100 / 255.0f, 37 / 255.0f, 1.01f};
    endColorVar = {0, 0, 0, 0};
    setBlendAdditive(true);
    return true;
}

void LSParticleBomb::tuneBurst(float lifeSeconds, float particleSpeed, float particlesPerSecond) {
    // Without the frame the current picture stays, and the numbers below still apply.
    if (engine::SpriteFrame* snow = engine::SpriteFrameCache::instance().spriteFrameByName("snow.png"))
        setDisplayFrame(snow);
    life = lifeSeconds;
    lifeVar = 0;
    speed = particleSpeed;
    speedVar = 40;
    // Not derived from the life given here. The duration stays 0.3, so a rate of 1000 gives about
    // 300 particles.
    emissionRate = particlesPerSecond;
}
