#pragma once
// The burst of glowing particles shown for every explosion.
#include "engine/Engine.h"

class LSParticleBomb : public engine::ParticleSystemQuad {
public:
    static LSParticleBomb* create();
    static LSParticleBomb* node();  // the same as create()
    LSParticleBomb();
    bool init() override;
    bool initWithTotalParticles(unsigned totalParticles) override;
    // Tunes the preset for one explosion: the "snow.png" frame for every
    // particle, a fixed life, the speed give or take 40, and the emission rate.
    void tuneBurst(float lifeSeconds, float particleSpeed, float particlesPerSecond);
};
