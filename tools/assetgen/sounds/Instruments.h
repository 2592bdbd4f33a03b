#pragma once

// Building blocks shared by the effects and the music: each returns a
// freshly rendered, unnormalized sound starting at t = 0.

#include "Dsp.h"

#include <span>

namespace soundgen {

// A gun report: supersonic crack, muzzle blast and low boom.
struct ShotShape {
    double length = 0.5;
    double crackLevel = 0.6;
    double crackDecay = 0.002;
    double crackCutoff = 2500.0;
    double blastLevel = 1.0;
    double blastDecay = 0.04;
    double blastCutoffStart = 6000.0;
    double blastCutoffEnd = 500.0;
    double blastSweep = 0.03;
    double boomLevel = 0.6;
    double boomStartHz = 160.0;
    double boomEndHz = 50.0;
    double boomDecay = 0.08;
    double drive = 2.0;
};
Samples gunshot(const ShotShape& shape, Rng& rng);

// Several shots on a fixed grid, each slightly different.
struct BurstShape {
    ShotShape shot;
    int rounds = 10;
    double interval = 0.1;
    double variation = 0.12;
};
Samples burst(const BurstShape& shape, Rng& rng);

// A struck piece of metal or plastic: decaying resonant modes plus a noise tick.
struct Mode {
    double hz;
    double level;
    double decay;
};
struct ClickShape {
    std::span<const Mode> modes;
    double noiseLevel = 0.5;
    double noiseDecay = 0.004;
    double noiseCentreHz = 3000.0;
    double noiseQ = 1.0;
};
Samples click(const ClickShape& shape, Rng& rng);

struct ExplosionShape {
    double length = 2.5;
    double boomLevel = 1.0;
    double boomDecay = 0.35;
    double blastLevel = 0.9;
    double blastDecay = 0.25;
    double rumbleLevel = 0.6;
    double rumbleDecay = 0.8;
    int debrisCount = 40;
    double debrisSpan = 1.4;
    double debrisLevel = 0.35;
    double blastFloorHz = 250.0;  // where the blast's brightness settles
};
Samples explosion(const ExplosionShape& shape, Rng& rng);

// Fabric movement: a cluster of filtered noise grains.
Samples rustle(double length, int grains, double brightnessHz, Rng& rng);

// Band-passed noise whose centre sweeps: throws, whooshes.
Samples whoosh(double length, double startHz, double peakHz, double endHz, Rng& rng);

// A low body impact: a fall, a bullet hitting the player.
Samples thud(double hz, double decay, Rng& rng);

// Formant voice for the player's grunts and cries.
struct Vowel {
    double f1;
    double f2;
    double f3;
};
struct VoiceShape {
    double length = 0.5;
    double startPitchHz = 160.0;
    double endPitchHz = 110.0;
    Vowel startVowel{650.0, 1100.0, 2450.0};
    Vowel endVowel{600.0, 1000.0, 2400.0};
    double attack = 0.02;
    double release = 0.15;
    double breathiness = 0.2;
    double roughness = 0.02;
    double vibratoDepth = 0.0;
};
Samples voice(const VoiceShape& shape, Rng& rng);

// Drum kit for the music.
Samples kickDrum(double level, Rng& rng);
Samples snareDrum(double level, Rng& rng);
Samples hiHat(double level, double decay, Rng& rng);
Samples tomDrum(double hz, double level, Rng& rng);
Samples cymbal(double length, Rng& rng);

// Pitched voices; duration is the held length, release comes on top.
Samples bassNote(double hz, double duration, Rng& rng);
Samples padNote(double hz, double duration, Rng& rng);
Samples leadNote(double hz, double duration, Rng& rng);
Samples brassNote(double hz, double duration, double brightness, Rng& rng);
Samples pluckNote(double hz, double duration, Rng& rng);
Samples bellNote(double hz, double length);
Samples droneNote(double hz, double duration, Rng& rng);

}  // namespace soundgen
