#include "Effects.h"

#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {

std::size_t modelIndex(int model) { return static_cast<std::size_t>(std::clamp(model, 1, 3) - 1); }

// A late, darker copy of the sound: the report coming back from buildings.
void addEcho(Samples& samples, double delaySeconds, double gain, double cutoffHz) {
    Samples echo = samples;
    lowpass(echo, cutoffHz);
    mixAtTime(samples, echo, delaySeconds, gain);
}

// Rifle bolt or pistol slide hitting home.
Samples boltClack(double pitch, Rng& rng) {
    const std::array<Mode, 4> modes{{
        {700.0 * pitch, 0.5, 0.02},
        {1800.0 * pitch, 0.7, 0.025},
        {2900.0 * pitch, 0.5, 0.015},
        {4300.0 * pitch, 0.3, 0.008},
    }};
    return click(
        {.modes = modes, .noiseLevel = 1.2, .noiseDecay = 0.008, .noiseCentreHz = 2500.0 * pitch, .noiseQ = 0.8}, rng);
}

// Small, bright mechanism: triggers, hammers, pins, clock escapements.
Samples lightClick(double pitch, double ring, Rng& rng) {
    const std::array<Mode, 3> modes{{
        {2600.0 * pitch, 0.6, 0.012 * ring},
        {4100.0 * pitch, 0.4, 0.008 * ring},
        {1300.0 * pitch, 0.3, 0.02 * ring},
    }};
    return click(
        {.modes = modes, .noiseLevel = 1.0, .noiseDecay = 0.003, .noiseCentreHz = 3500.0 * pitch, .noiseQ = 1.0}, rng);
}

// Brass phrase for the fanfares: {start, length, midi note}.
struct Phrase {
    double start;
    double length;
    double note;
};

Samples playBrass(std::span<const Phrase> phrase, double brightness, Rng& rng) {
    Samples out;
    for (const Phrase& note : phrase)
        mixAtTime(out, brassNote(midiToHz(note.note), note.length, brightness, rng), note.start);
    return out;
}

}  // namespace

Samples sniperShot(int model, Rng& rng) {
    struct Rifle {
        double blastDecay;
        double blastCutoffEnd;
        double boomLevel;
        double boomStartHz;
        double boomEndHz;
        double boomDecay;
        double boltOpen;  // when the bolt is worked after the shot
        double length;
    };
    constexpr std::array<Rifle, 3> rifles{{
        {0.05, 700.0, 0.45, 150.0, 60.0, 0.1, 0.75, 1.5},
        {0.06, 600.0, 0.5, 130.0, 55.0, 0.12, 0.8, 1.6},
        {0.08, 450.0, 0.6, 110.0, 48.0, 0.16, 1.5, 2.4},  // heavy rifle: 4 s cool-down
    }};
    const Rifle& rifle = rifles[modelIndex(model)];
    Samples out = gunshot({.length = 1.0,
                           .crackLevel = 0.9,
                           .crackDecay = 0.003,
                           .crackCutoff = 2500.0,
                           .blastLevel = 1.0,
                           .blastDecay = rifle.blastDecay,
                           .blastCutoffStart = 7000.0,
                           .blastCutoffEnd = rifle.blastCutoffEnd,
                           .blastSweep = 0.03,
                           .boomLevel = rifle.boomLevel,
                           .boomStartHz = rifle.boomStartHz,
                           .boomEndHz = rifle.boomEndHz,
                           .boomDecay = rifle.boomDecay,
                           .drive = 2.5},
                          rng);
    addReverb(out, 0.85, 0.4, 1.6, 0.2);
    addEcho(out, 0.32, 0.25, 1500.0);
    addEcho(out, 0.55, 0.12, 1000.0);
    mixAtTime(out, boltClack(1.1, rng), rifle.boltOpen, 0.2);
    mixAtTime(out, boltClack(0.9, rng), rifle.boltOpen + 0.25, 0.25);
    resize(out, rifle.length);
    applyFadeOut(out, 0.15);
    return out;
}

Samples machineGunBurst(int model, Rng& rng) {
    // Rounds sit on the weapon's 0.1 s fire tick, and the clip lasts exactly as
    // long as the interval it is restarted at, so back-to-back clips keep time.
    struct Gun {
        int rounds;
        ShotShape shot;
        double actionPitch;
    };
    const std::array<Gun, 3> guns{{
        {10,
         {.length = 0.18,
          .crackLevel = 0.5,
          .blastDecay = 0.02,
          .blastCutoffStart = 8000.0,
          .blastCutoffEnd = 900.0,
          .boomLevel = 0.35,
          .boomStartHz = 220.0,
          .boomEndHz = 90.0,
          .boomDecay = 0.035,
          .drive = 2.0},
         1.3},
        {10,
         {.length = 0.22,
          .crackLevel = 0.7,
          .blastDecay = 0.028,
          .blastCutoffStart = 7000.0,
          .blastCutoffEnd = 600.0,
          .boomLevel = 0.4,
          .boomStartHz = 180.0,
          .boomEndHz = 75.0,
          .boomDecay = 0.045,
          .drive = 2.3},
         1.0},
        {20,
         {.length = 0.25,
          .crackLevel = 0.8,
          .blastDecay = 0.035,
          .blastCutoffStart = 6500.0,
          .blastCutoffEnd = 450.0,
          .boomLevel = 0.5,
          .boomStartHz = 150.0,
          .boomEndHz = 62.0,
          .boomDecay = 0.055,
          .drive = 2.5},
         0.8},
    }};
    const Gun& gun = guns[modelIndex(model)];
    constexpr double interval = 0.1;
    Samples out = burst({.shot = gun.shot, .rounds = gun.rounds, .interval = interval, .variation = 0.12}, rng);
    for (int round = 0; round < gun.rounds; ++round)
        mixAtTime(out, lightClick(gun.actionPitch, 1.0, rng), round * interval + 0.035, 0.06);
    addReverb(out, 0.6, 0.5, 1.0, 0.25);
    resize(out, gun.rounds * interval + 0.2);
    applyFadeOut(out, 0.15);
    return out;
}

Samples pistolShot(int model, Rng& rng) {
    struct Pistol {
        ShotShape shot;
        double reverbWet;
        double length;
    };
    const std::array<Pistol, 3> pistols{{
        {{.length = 0.4,
          .crackLevel = 0.6,
          .blastDecay = 0.025,
          .blastCutoffStart = 7500.0,
          .blastCutoffEnd = 700.0,
          .boomLevel = 0.55,
          .boomStartHz = 190.0,
          .boomEndHz = 60.0,
          .boomDecay = 0.05,
          .drive = 2.2},
         1.2,
         0.6},
        // The heavy pistol (2 s cool-down) gets a bigger, longer report.
        {{.length = 0.6,
          .crackLevel = 0.8,
          .blastDecay = 0.045,
          .blastCutoffStart = 6500.0,
          .blastCutoffEnd = 400.0,
          .boomLevel = 0.55,
          .boomStartHz = 140.0,
          .boomEndHz = 58.0,
          .boomDecay = 0.09,
          .drive = 2.6},
         1.5,
         0.9},
        {{.length = 0.4,
          .crackLevel = 0.75,
          .blastDecay = 0.02,
          .blastCutoffStart = 9000.0,
          .blastCutoffEnd = 900.0,
          .boomLevel = 0.5,
          .boomStartHz = 220.0,
          .boomEndHz = 70.0,
          .boomDecay = 0.04,
          .drive = 2.2},
         1.2,
         0.6},
    }};
    const Pistol& pistol = pistols[modelIndex(model)];
    Samples out = gunshot(pistol.shot, rng);
    mixAtTime(out, boltClack(1.4, rng), 0.04, 0.08);
    addReverb(out, 0.7, 0.45, pistol.reverbWet, 0.4);
    if (modelIndex(model) == 1) addEcho(out, 0.28, 0.18, 1500.0);
    resize(out, pistol.length);
    applyFadeOut(out, 0.12);
    return out;
}

Samples silencedShot(Rng& rng) {
    // No supersonic crack: a muffled puff, with the slide as loud as the shot.
    Samples out = gunshot({.length = 0.25,
                           .crackLevel = 0.0,
                           .blastLevel = 1.0,
                           .blastDecay = 0.015,
                           .blastCutoffStart = 2000.0,
                           .blastCutoffEnd = 300.0,
                           .blastSweep = 0.01,
                           .boomLevel = 0.5,
                           .boomStartHz = 120.0,
                           .boomEndHz = 60.0,
                           .boomDecay = 0.03,
                           .drive = 1.2},
                          rng);
    mixAtTime(out, boltClack(1.3, rng), 0.015, 0.35);
    mixAtTime(out, boltClack(1.1, rng), 0.06, 0.3);
    addReverb(out, 0.4, 0.6, 0.6, 0.15);
    resize(out, 0.35);
    applyFadeOut(out, 0.08);
    return out;
}

Samples grenadeThrow(Rng& rng) {
    const std::array<Mode, 3> pin{{{3100.0, 0.5, 0.25}, {4700.0, 0.35, 0.15}, {6900.0, 0.2, 0.08}}};
    Samples out =
        click({.modes = pin, .noiseLevel = 0.8, .noiseDecay = 0.004, .noiseCentreHz = 4000.0, .noiseQ = 1.0}, rng);
    mixAtTime(out, lightClick(0.85, 2.0, rng), 0.18, 0.6);  // the spoon flies off
    mixAtTime(out, rustle(0.3, 8, 2000.0, rng), 0.22, 0.5);
    mixAtTime(out, whoosh(0.45, 400.0, 2500.0, 600.0, rng), 0.3, 1.4);
    resize(out, 0.9);
    applyFadeOut(out, 0.1);
    return out;
}

Samples grenadeExplosion(Rng& rng) {
    // The crack and the debris carry it on a phone's speaker; the boom under
    // them is felt more than heard there.
    Samples out = explosion({.length = 2.6,
                             .boomLevel = 0.25,
                             .boomDecay = 0.3,
                             .blastLevel = 1.3,
                             .blastDecay = 0.3,
                             .rumbleLevel = 0.15,
                             .rumbleDecay = 0.6,
                             .debrisCount = 70,
                             .debrisSpan = 1.3,
                             .debrisLevel = 0.8,
                             .blastFloorHz = 1000.0},
                            rng);
    highpass(out, 160.0);
    addReverb(out, 0.8, 0.5, 1.2, 0.4);
    applyFadeOut(out, 0.5);
    return out;
}

Samples dryFire(Rng& rng) {
    Samples out = lightClick(1.0, 1.0, rng);
    mixAtTime(out, lightClick(1.2, 0.7, rng), 0.06, 0.5);
    addReverb(out, 0.3, 0.6, 0.4, 0.05);
    resize(out, 0.2);
    applyFadeOut(out, 0.04);
    return out;
}

Samples magazineLoad(Rng& rng) {
    const std::array<Mode, 3> magazine{{{900.0, 0.6, 0.03}, {1700.0, 0.5, 0.02}, {2600.0, 0.3, 0.015}}};
    Samples out =
        click({.modes = magazine, .noiseLevel = 0.8, .noiseDecay = 0.006, .noiseCentreHz = 1800.0, .noiseQ = 0.8}, rng);
    mixAt(out, thud(110.0, 0.03, rng), 0, 0.4);
    mixAtTime(out, whoosh(0.07, 2000.0, 3500.0, 2500.0, rng), 0.22, 0.4);  // slide scraping back
    mixAtTime(out, boltClack(1.15, rng), 0.28, 0.6);
    mixAtTime(out, boltClack(0.9, rng), 0.42, 1.0);  // and slamming home
    mixAtTime(out, thud(90.0, 0.03, rng), 0.42, 0.3);
    addReverb(out, 0.4, 0.6, 0.5, 0.1);
    resize(out, 0.7);
    applyFadeOut(out, 0.08);
    return out;
}

Samples weaponSwitch(Rng& rng) {
    Samples out = rustle(0.35, 12, 2500.0, rng);
    mixAtTime(out, boltClack(0.95, rng), 0.25, 1.0);
    mixAtTime(out, lightClick(1.0, 1.0, rng), 0.33, 0.4);
    addReverb(out, 0.4, 0.6, 0.5, 0.05);
    resize(out, 0.55);
    applyFadeOut(out, 0.08);
    return out;
}

Samples takeCover(Rng& rng) {
    // The player ducks and the wall arrives after 0.3 s.
    Samples out = rustle(0.5, 20, 1800.0, rng);
    mixAtTime(out, thud(70.0, 0.08, rng), 0.3, 1.6);
    const std::array<Mode, 2> gear{{{3300.0, 0.5, 0.05}, {5200.0, 0.3, 0.03}}};
    mixAtTime(
        out,
        click({.modes = gear, .noiseLevel = 0.3, .noiseDecay = 0.003, .noiseCentreHz = 4000.0, .noiseQ = 1.0}, rng),
        0.33, 0.25);
    addReverb(out, 0.5, 0.6, 0.5, 0.1);
    resize(out, 0.7);
    applyFadeOut(out, 0.1);
    return out;
}

Samples enemyShot(Rng& rng) {
    // Across the battlefield: duller, with more of the surroundings in it.
    Samples out = gunshot({.length = 0.4,
                           .crackLevel = 0.5,
                           .blastDecay = 0.03,
                           .blastCutoffStart = 6000.0,
                           .blastCutoffEnd = 600.0,
                           .boomLevel = 0.4,
                           .boomStartHz = 170.0,
                           .boomEndHz = 70.0,
                           .boomDecay = 0.05,
                           .drive = 2.3},
                          rng);
    lowpass(out, 2500.0);
    addReverb(out, 0.85, 0.45, 2.0, 0.4);
    addEcho(out, 0.4, 0.3, 1200.0);
    resize(out, 1.1);
    applyFadeOut(out, 0.2);
    return out;
}

Samples playerHurt(Rng& rng) {
    Samples out = thud(90.0, 0.06, rng);
    const Samples grunt = voice({.length = 0.38,
                                 .startPitchHz = 170.0,
                                 .endPitchHz = 115.0,
                                 .startVowel = {640.0, 1190.0, 2390.0},
                                 .endVowel = {600.0, 1000.0, 2400.0},
                                 .attack = 0.015,
                                 .release = 0.15,
                                 .breathiness = 0.25,
                                 .roughness = 0.02},
                                rng);
    mixAtTime(out, grunt, 0.03, 1.0);
    addReverb(out, 0.3, 0.6, 0.3, 0.05);
    resize(out, 0.45);
    applyFadeOut(out, 0.05);
    return out;
}

Samples playerDeath(Rng& rng) {
    Samples out;
    mixAt(out, thud(90.0, 0.06, rng), 0, 0.5);
    const Samples cry = voice({.length = 1.1,
                               .startPitchHz = 240.0,
                               .endPitchHz = 95.0,
                               .startVowel = {800.0, 1250.0, 2600.0},
                               .endVowel = {500.0, 850.0, 2400.0},
                               .attack = 0.03,
                               .release = 0.4,
                               .breathiness = 0.3,
                               .roughness = 0.05,
                               .vibratoDepth = 0.02},
                              rng);
    mixAtTime(out, cry, 0.03, 1.0);
    // The body falls.
    mixAtTime(out, rustle(0.2, 8, 1500.0, rng), 1.12, 0.4);
    mixAtTime(out, thud(80.0, 0.1, rng), 1.2, 0.4);
    mixAtTime(out, thud(95.0, 0.05, rng), 1.36, 0.15);
    addReverb(out, 0.4, 0.6, 0.4, 0.1);
    resize(out, 1.7);
    applyFadeOut(out, 0.1);
    return out;
}

Samples enemiesCleared(Rng& rng) {
    // Bugle call over a snare roll: the way to the rooms is open.
    constexpr std::array<Phrase, 4> call{{{0.0, 0.12, 67}, {0.15, 0.12, 72}, {0.3, 0.12, 76}, {0.45, 0.6, 79}}};
    Samples out = playBrass(call, 0.8, rng);
    for (int stroke = 0; stroke < 8; ++stroke) mixAtTime(out, snareDrum(0.15 + 0.03 * stroke, rng), stroke * 0.056);
    mixAtTime(out, snareDrum(0.6, rng), 0.45);
    mixAtTime(out, cymbal(1.2, rng), 0.45, 0.25);
    addReverb(out, 0.75, 0.5, 1.2, 0.3);
    resize(out, 1.6);
    applyFadeOut(out, 0.3);
    return out;
}

Samples helicopterPass(Rng& rng) {
    // Two seconds swooping in, two hovering, two leaving.
    constexpr double length = 6.0;
    Samples out(samplesFor(length));
    Oscillator rotor;
    Oscillator thump;
    Oscillator tailRotor(0.3);
    Oscillator turbine;
    Svf slapFilter(1000.0, 0.8);
    Svf tailFilter(800.0, 0.7);
    Svf airFilter(1500.0, 0.6);
    Svf distanceFilter;
    Oscillator siren;
    Svf sirenFilter(2400.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // A two-tone warning over the approach, so the player hears what is
        // coming while the helicopter is still small, even under gunfire.
        const double beat = std::fmod(t, 0.4);
        const double sirenEnvelope = t < 1.6 ? std::min(1.0, beat / 0.01) * std::min(1.0, (0.4 - beat) / 0.02) : 0.0;
        const double warning =
            sirenEnvelope * 0.35 * sirenFilter.process(siren.square(std::fmod(t, 0.8) < 0.4 ? 988.0 : 740.0)).low;
        const double nearness = t < 2.0   ? 0.15 + 0.85 * std::pow(t / 2.0, 1.5)
                                : t < 4.0 ? 1.0
                                          : 1.0 - 0.9 * std::pow((t - 4.0) / 2.0, 0.8);
        // Doppler: a touch higher coming in, lower going away.
        const double doppler = t < 2.0 ? 1.03 - 0.03 * (t / 2.0) : t < 4.0 ? 1.0 : 1.0 - 0.03 * ((t - 4.0) / 2.0);
        const double noise = rng.bipolar();

        const double rotorPhase = rotor.phase();
        rotor.sine(10.8 * doppler);
        const double pulse = std::pow(0.5 + 0.5 * std::cos(kTwoPi * rotorPhase), 8.0);
        const double slap = pulse * (slapFilter.process(noise).low * 2.5 + 0.5 * thump.sine(95.0 * doppler));

        const double tail = 0.12 * tailFilter.process(tailRotor.saw(55.0 * doppler)).low;
        const double whine = 0.04 * turbine.sine(1150.0 * doppler);
        const double air = 0.25 * airFilter.process(noise).low;

        distanceFilter.tune(800.0 + 5000.0 * nearness, 0.7);
        out[i] = static_cast<float>(nearness * distanceFilter.process(slap + tail + whine + air).low + warning);
    }
    applyFadeIn(out, 0.1);
    applyFadeOut(out, 0.3);
    return out;
}

Samples helicopterGun(Rng& rng) {
    // The door gun fires for the two seconds of the hover, one round per muzzle-flash frame.
    constexpr int rounds = 40;
    Samples out = burst({.shot = {.length = 0.15,
                                  .crackLevel = 0.6,
                                  .blastDecay = 0.018,
                                  .blastCutoffStart = 6000.0,
                                  .blastCutoffEnd = 700.0,
                                  .boomLevel = 0.6,
                                  .boomStartHz = 150.0,
                                  .boomEndHz = 50.0,
                                  .boomDecay = 0.04,
                                  .drive = 2.3},
                         .rounds = rounds,
                         .interval = 0.05,
                         .variation = 0.15},
                        rng);
    lowpass(out, 5000.0);
    addReverb(out, 0.75, 0.5, 1.2, 0.3);
    resize(out, 2.3);
    applyFadeOut(out, 0.25);
    return out;
}

Samples armouredCar(Rng& rng) {
    // The car crosses the battlefield in 10 s.
    constexpr double length = 10.0;
    Samples out(samplesFor(length));
    Oscillator engine;
    Oscillator firing;
    Oscillator gearbox;
    Svf engineFilter(700.0, 1.0);
    Svf exhaustFilter(700.0, 1.0);
    Svf tyreFilter(1500.0, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double rpm = 1.0 + 0.04 * std::sin(kTwoPi * 0.23 * t) + 0.08 * std::min(t / 3.0, 1.0);
        const double noise = rng.bipolar();
        const double cylinder = firing.phase();
        firing.sine(46.0 * rpm);
        const double bark = std::pow(0.5 + 0.5 * std::cos(kTwoPi * cylinder), 6.0);
        // The engine's bark, not its 46 Hz fundamental, is what a phone plays.
        const double diesel =
            0.25 * engineFilter.process(engine.saw(46.0 * rpm)).low + bark * exhaustFilter.process(noise).band * 3.0;
        const double whine = 0.12 * gearbox.sine(420.0 * rpm);
        const double tyres = 0.3 * tyreFilter.process(noise).band;
        out[i] = static_cast<float>(diesel + whine + tyres);
    }
    // Tracks clanking eight times a second: the sound only a vehicle makes.
    for (double when = 0.05; when < length - 0.2; when += 0.125) {
        const std::array<Mode, 2> link{
            {{rng.between(600.0, 900.0), 0.6, 0.02}, {rng.between(1400.0, 1900.0), 0.4, 0.015}}};
        mixAtTime(
            out,
            click({.modes = link, .noiseLevel = 0.3, .noiseDecay = 0.003, .noiseCentreHz = 1200.0, .noiseQ = 0.8}, rng),
            when, rng.between(0.25, 0.35));
    }
    // Suspension and armour plates rattling over rough ground.
    for (double when = 0.2; when < length - 0.3; when += rng.between(0.15, 0.6)) {
        const std::array<Mode, 2> plate{
            {{rng.between(900.0, 2000.0), 0.5, 0.03}, {rng.between(2200.0, 3400.0), 0.3, 0.02}}};
        mixAtTime(
            out,
            click({.modes = plate, .noiseLevel = 0.4, .noiseDecay = 0.004, .noiseCentreHz = 1500.0, .noiseQ = 0.8},
                  rng),
            when, rng.between(0.05, 0.15));
    }
    resize(out, length);
    // Loud from its first moments: the player has to hear it coming in time.
    applyFadeIn(out, 0.3);
    applyFadeOut(out, 2.0);
    return out;
}

Samples armouredCarGun(Rng& rng) {
    // Heavy machine gun: one round per 0.1 s damage tick, 20 ticks.
    Samples out = burst({.shot = {.length = 0.3,
                                  .crackLevel = 0.8,
                                  .blastDecay = 0.04,
                                  .blastCutoffStart = 6000.0,
                                  .blastCutoffEnd = 350.0,
                                  .boomLevel = 0.6,
                                  .boomStartHz = 130.0,
                                  .boomEndHz = 55.0,
                                  .boomDecay = 0.07,
                                  .drive = 2.6},
                         .rounds = 20,
                         .interval = 0.1,
                         .variation = 0.1},
                        rng);
    addReverb(out, 0.8, 0.45, 1.3, 0.4);
    resize(out, 2.4);
    applyFadeOut(out, 0.3);
    return out;
}

Samples levelLost(Rng& rng) {
    // A falling minor line settling on A minor over a timpani roll.
    constexpr std::array<Phrase, 8> line{{
        {0.0, 0.42, 64},
        {0.5, 0.42, 62},
        {1.0, 0.42, 60},
        {1.5, 1.6, 57},
        {1.5, 1.6, 45},
        {1.5, 1.6, 52},
        {1.5, 1.6, 60},
        {0.0, 1.4, 33},
    }};
    Samples out = playBrass(line, 0.35, rng);
    for (int stroke = 0; stroke < 30; ++stroke)
        mixAtTime(out, tomDrum(55.0, 0.08 + 0.012 * stroke, rng), stroke * 0.05);
    mixAtTime(out, tomDrum(45.0, 1.0, rng), 1.5);
    addReverb(out, 0.85, 0.5, 1.2, 0.6);
    resize(out, 3.8);
    applyFadeOut(out, 0.8);
    return out;
}

Samples levelWon(Rng& rng) {
    constexpr std::array<Phrase, 7> fanfare{{
        {0.0, 0.15, 72},
        {0.18, 0.15, 76},
        {0.36, 0.15, 79},
        {0.54, 1.0, 84},
        {0.54, 1.0, 60},
        {0.54, 1.0, 64},
        {0.54, 1.0, 67},
    }};
    Samples out = playBrass(fanfare, 0.9, rng);
    mixAt(out, tomDrum(65.0, 0.6, rng), 0);
    mixAtTime(out, tomDrum(65.0, 1.0, rng), 0.54);
    mixAtTime(out, cymbal(1.6, rng), 0.54, 0.3);
    addReverb(out, 0.8, 0.5, 1.2, 0.4);
    resize(out, 2.3);
    applyFadeOut(out, 0.5);
    return out;
}

Samples bombTicking(Rng& rng) {
    // Played once when the crosshair comes near the bomb and stopped when it
    // leaves or the bomb goes off: it has to last the longest countdown, 10 s.
    constexpr double length = 10.0;
    Samples out(samplesFor(length));
    for (int beat = 0; beat < 20; ++beat) {
        const bool tick = beat % 2 == 0;
        mixAtTime(out, lightClick(tick ? 0.95 : 0.72, 1.0, rng), beat * 0.5, tick ? 0.8 : 0.6);
    }
    addReverb(out, 0.3, 0.6, 0.5, 0.0);
    applyFadeOut(out, 0.05);
    return out;
}

Samples bombExplosion(Rng& rng) {
    // Bigger than the grenade, but like it heard mostly in its crack and debris.
    Samples out = explosion({.length = 3.5,
                             .boomLevel = 0.3,
                             .boomDecay = 0.45,
                             .blastLevel = 1.4,
                             .blastDecay = 0.4,
                             .rumbleLevel = 0.2,
                             .rumbleDecay = 1.0,
                             .debrisCount = 110,
                             .debrisSpan = 2.2,
                             .debrisLevel = 0.8,
                             .blastFloorHz = 900.0},
                            rng);
    softClip(out, 1.3);
    highpass(out, 160.0);
    addReverb(out, 0.88, 0.5, 1.4, 0.8);
    applyFadeOut(out, 0.8);
    return out;
}

Samples banditNoticed(Rng& rng) {
    // A room bandit has seen the crosshair: his gun racked, then a shrill
    // rising two-note call, unlike any other sound of the battle, so the
    // player leaves before the shot comes.
    constexpr double length = 0.9;
    Samples out(samplesFor(length));
    const std::array<Mode, 3> slide{{{1700.0, 0.6, 0.03}, {2900.0, 0.4, 0.02}, {4100.0, 0.2, 0.015}}};
    const ClickShape rack{.modes = slide, .noiseLevel = 0.6, .noiseDecay = 0.006, .noiseCentreHz = 2500.0};
    mixAtTime(out, click(rack, rng), 0.0, 0.8);
    mixAtTime(out, click(rack, rng), 0.09, 0.9);
    Oscillator call;
    Svf callFilter(3000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i) - 0.2;
        if (t < 0.0) continue;
        const bool second = t >= 0.3;
        const double note = t - (second ? 0.3 : 0.0);
        const double hz = (second ? 1480.0 : 1110.0) * (1.0 + 0.06 * std::min(note / 0.08, 1.0));
        const double envelope = std::min(1.0, note / 0.008) * std::min(1.0, std::max(0.0, (0.26 - note) / 0.05));
        out[i] += static_cast<float>(0.5 * envelope * callFilter.process(call.square(hz)).low);
    }
    applyFadeOut(out, 0.05);
    return out;
}

Samples typewriter(Rng& rng) {
    // Restarted every 4 s while the story types, so it lasts exactly 4 s.
    constexpr double length = 4.0;
    Samples out(samplesFor(length));
    double when = 0.03;
    while (when < length - 0.1) {
        const bool spaceBar = rng.uniform() < 0.12;
        const std::array<Mode, 3> key{{
            {spaceBar ? 450.0 : rng.between(1800.0, 2600.0), 0.5, 0.008},
            {spaceBar ? 900.0 : rng.between(3500.0, 4500.0), 0.3, 0.005},
            {700.0, 0.3, 0.02},
        }};
        const double level = rng.between(0.6, 1.0);
        mixAtTime(
            out,
            click({.modes = key, .noiseLevel = 0.9, .noiseDecay = 0.003, .noiseCentreHz = 3000.0, .noiseQ = 1.0}, rng),
            when, level);
        mixAtTime(out, thud(spaceBar ? 110.0 : 150.0, 0.015, rng), when + 0.012,
                  0.5 * level);  // type bar meets the platen
        when += rng.between(0.07, 0.16) + (spaceBar ? rng.between(0.1, 0.25) : 0.0);
    }
    addReverb(out, 0.3, 0.6, 0.4, 0.0);
    resize(out, length);
    applyFadeOut(out, 0.05);
    return out;
}

Samples menuSelect(Rng& rng) {
    Samples out = lightClick(1.3, 0.6, rng);
    mixAt(out, bellNote(880.0, 0.25), 0, 0.35);
    mixAtTime(out, bellNote(1318.5, 0.4), 0.06, 0.5);
    resize(out, 0.45);
    applyFadeOut(out, 0.1);
    return out;
}

Samples weaponSelect(Rng& rng) {
    Samples out = boltClack(1.2, rng);
    mixAtTime(out, boltClack(0.85, rng), 0.12, 1.3);
    mixAtTime(out, thud(120.0, 0.02, rng), 0.12, 0.3);
    addReverb(out, 0.35, 0.6, 0.5, 0.05);
    resize(out, 0.4);
    applyFadeOut(out, 0.06);
    return out;
}

}  // namespace soundgen
