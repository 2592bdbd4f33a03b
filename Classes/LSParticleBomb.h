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
};
