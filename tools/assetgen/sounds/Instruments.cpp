#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {

// Low-passed white noise loses power with its cutoff; this restores it so
// that a level means roughly the same whatever the cutoff.
double noiseCompensation(double cutoffHz) {
    return std::min(std::sqrt(0.5 * kSampleRate / std::max(cutoffHz, 20.0)) * 0.35, 8.0);
}

double decay(double t, double timeConstant) { return std::exp(-t / timeConstant); }

double lerp(double from, double to, double x) { return from + (to - from) * x; }

// Attack, hold until duration, then release: gain in [0, 1].
double envelope(double t, double attack, double duration, double release) {
    if (t < attack) {
        const double x = t / attack;
        return x * x * (3.0 - 2.0 * x);
    }
    if (t < duration) return 1.0;
    const double x = std::max(0.0, 1.0 - (t - duration) / release);
    return x * x;
}

// A Hann-shaped noise grain, band-passed around centreHz.
Samples noiseGrain(double length, double centreHz, double q, Rng& rng) {
    Samples grain(samplesFor(length));
    Svf filter(centreHz, q);
    for (std::size_t i = 0; i < grain.size(); ++i) {
        const double window = std::sin(kPi * static_cast<double>(i) / static_cast<double>(grain.size()));
        grain[i] = static_cast<float>(filter.process(rng.bipolar()).band * window * window);
    }
    return grain;
}

}  // namespace

Samples gunshot(const ShotShape& shape, Rng& rng) {
    Samples out(samplesFor(shape.length));
    Svf crackFilter(shape.crackCutoff, 0.7);
    Svf blastFilter(shape.blastCutoffStart, 0.8);
    Oscillator boom;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double noise = rng.bipolar();
        const double attack = 1.0 - decay(t, 0.0006);

        const double crack = crackFilter.process(noise).high * decay(t, shape.crackDecay);

        const double cutoff = lerp(shape.blastCutoffEnd, shape.blastCutoffStart, decay(t, shape.blastSweep));
        blastFilter.tune(cutoff, 0.8);
        const double blastEnvelope = decay(t, shape.blastDecay) + 0.12 * decay(t, shape.blastDecay * 5.0);
        const double blast = blastFilter.process(noise).low * noiseCompensation(cutoff) * blastEnvelope;

        const double boomHz = lerp(shape.boomEndHz, shape.boomStartHz, decay(t, 0.025));
        const double low = boom.sine(boomHz) * decay(t, shape.boomDecay);

        const double mix = shape.crackLevel * crack + attack * (shape.blastLevel * blast + shape.boomLevel * low);
        out[i] = static_cast<float>(std::tanh(shape.drive * mix));
    }
    return out;
}

Samples burst(const BurstShape& shape, Rng& rng) {
    Samples out;
    for (int round = 0; round < shape.rounds; ++round) {
        ShotShape shot = shape.shot;
        shot.boomStartHz = rng.jitter(shot.boomStartHz, shape.variation);
        shot.blastCutoffStart = rng.jitter(shot.blastCutoffStart, shape.variation);
        shot.blastDecay = rng.jitter(shot.blastDecay, shape.variation);
        const double gain = 1.0 - shape.variation * rng.uniform();
        mixAtTime(out, gunshot(shot, rng), round * shape.interval, gain);
    }
    return out;
}

Samples click(const ClickShape& shape, Rng& rng) {
    double longest = shape.noiseDecay;
    for (const Mode& mode : shape.modes) longest = std::max(longest, mode.decay);
    Samples out(samplesFor(longest * 7.0 + 0.005));
    Svf noiseFilter(shape.noiseCentreHz, shape.noiseQ);
    std::vector<Oscillator> oscillators(shape.modes.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        double value = shape.noiseLevel * noiseFilter.process(rng.bipolar()).band * decay(t, shape.noiseDecay);
        for (std::size_t m = 0; m < shape.modes.size(); ++m) {
            const Mode& mode = shape.modes[m];
            value += mode.level * oscillators[m].sine(mode.hz) * decay(t, mode.decay);
        }
        out[i] = static_cast<float>(value);
    }
    return out;
}

Samples explosion(const ExplosionShape& shape, Rng& rng) {
    Samples out(samplesFor(shape.length));
    Oscillator boom;
    Svf blastFilter;
    Svf rumbleFilter(110.0, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double noise = rng.bipolar();
        const double attack = 1.0 - decay(t, 0.003);

        const double low = boom.sine(28.0 + 70.0 * decay(t, 0.18)) * decay(t, shape.boomDecay);

        const double cutoff = shape.blastFloorHz + 5000.0 * decay(t, 0.1);
        blastFilter.tune(cutoff, 0.7);
        const double blast = blastFilter.process(noise).low * noiseCompensation(cutoff) * decay(t, shape.blastDecay);

        const double wobble = 1.0 + 0.3 * std::sin(kTwoPi * 3.1 * t) * std::sin(kTwoPi * 5.3 * t + 1.0);
        const double rumbleEnvelope = (1.0 - decay(t, 0.08)) * decay(t, shape.rumbleDecay) * wobble;
        const double rumble = rumbleFilter.process(noise).low * noiseCompensation(110.0) * rumbleEnvelope;

        out[i] = static_cast<float>(attack * (shape.boomLevel * low + shape.blastLevel * blast) +
                                    shape.rumbleLevel * rumble);
    }
    // Falling debris: denser right after the blast, thinning out later.
    for (int piece = 0; piece < shape.debrisCount; ++piece) {
        const double when = 0.08 + shape.debrisSpan * std::pow(rng.uniform(), 1.7);
        const double size = rng.between(0.004, 0.025);
        const double level = shape.debrisLevel * (1.0 - when / (shape.debrisSpan + 0.3)) * rng.between(0.3, 1.0);
        mixAtTime(out, noiseGrain(size, rng.between(700.0, 4000.0), 1.5, rng), when, level);
    }
    resize(out, shape.length);
    softClip(out, 1.6);
    return out;
}

Samples rustle(double length, int grains, double brightnessHz, Rng& rng) {
    Samples out(samplesFor(length));
    for (int grain = 0; grain < grains; ++grain) {
        const double size = rng.between(0.03, 0.09);
        const double when = rng.uniform() * std::max(0.0, length - size);
        mixAtTime(out, noiseGrain(size, rng.jitter(brightnessHz, 0.4), 0.8, rng), when, rng.between(0.4, 1.0));
    }
    resize(out, length);
    return out;
}

Samples whoosh(double length, double startHz, double peakHz, double endHz, Rng& rng) {
    Samples out(samplesFor(length));
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        const double centre = x < 0.4 ? lerp(startHz, peakHz, x / 0.4) : lerp(peakHz, endHz, (x - 0.4) / 0.6);
        filter.tune(centre, 2.0);
        const double shape = std::sin(kPi * std::pow(x, 0.7));
        out[i] = static_cast<float>(filter.process(rng.bipolar()).band * shape * shape);
    }
    return out;
}

Samples thud(double hz, double decayTime, Rng& rng) {
    Samples out(samplesFor(decayTime * 7.0));
    Oscillator body;
    Svf noiseFilter(300.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double tone = body.sine(hz * (1.0 + 0.8 * decay(t, 0.03))) * decay(t, decayTime);
        const double knock =
            noiseFilter.process(rng.bipolar()).low * noiseCompensation(300.0) * decay(t, decayTime * 0.4);
        out[i] = static_cast<float>((1.0 - decay(t, 0.001)) * (tone + 0.6 * knock));
    }
    return out;
}

Samples voice(const VoiceShape& shape, Rng& rng) {
    Samples out(samplesFor(shape.length));
    Oscillator glottis;
    OnePoleLowpass tilt(900.0);
    // Pitch wander: low-passed noise scaled to a relative deviation of `roughness`.
    constexpr double wanderHz = 25.0;
    OnePoleLowpass wander(wanderHz);
    const double wanderScale = 1.0 / std::sqrt(kPi * wanderHz / kSampleRate / 3.0);
    std::array<Svf, 3> formants;
    constexpr std::array<double, 3> bandwidths{90.0, 110.0, 160.0};
    constexpr std::array<double, 3> gains{1.0, 0.55, 0.3};

    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double x = t / shape.length;
        const double vibrato = shape.vibratoDepth * std::sin(kTwoPi * 5.5 * t);
        const double deviation = shape.roughness * wanderScale * wander.process(rng.bipolar());
        const double pitch =
            shape.startPitchHz * std::pow(shape.endPitchHz / shape.startPitchHz, x) * (1.0 + vibrato + deviation);

        const double source = tilt.process(glottis.saw(pitch)) * 3.0;
        const double excitation = source * (1.0 - shape.breathiness) + rng.bipolar() * shape.breathiness;

        const std::array<double, 3> centres{lerp(shape.startVowel.f1, shape.endVowel.f1, x),
                                            lerp(shape.startVowel.f2, shape.endVowel.f2, x),
                                            lerp(shape.startVowel.f3, shape.endVowel.f3, x)};
        double value = 0.0;
        for (std::size_t f = 0; f < formants.size(); ++f) {
            formants[f].tune(centres[f], centres[f] / bandwidths[f]);
            value += gains[f] * formants[f].process(excitation).band;
        }
        out[i] = static_cast<float>(value * envelope(t, shape.attack, shape.length - shape.release, shape.release));
    }
    return out;
}

Samples kickDrum(double level, Rng& rng) {
    Samples out(samplesFor(0.7));
    Oscillator body;
    Svf clickFilter(4000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double tone = body.sine(48.0 + 110.0 * decay(t, 0.035)) * decay(t, 0.28);
        const double beater = clickFilter.process(rng.bipolar()).low * decay(t, 0.002) * 0.6;
        out[i] = static_cast<float>(level * std::tanh(1.5 * (tone + beater)));
    }
    return out;
}

Samples snareDrum(double level, Rng& rng) {
    Samples out(samplesFor(0.45));
    Oscillator shellLow;
    Oscillator shellHigh;
    Svf wiresFilter(1500.0, 0.7);
    Svf crispFilter(4500.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double noise = rng.bipolar();
        const double shell = 0.5 * shellLow.sine(185.0) * decay(t, 0.05) + 0.3 * shellHigh.sine(330.0) * decay(t, 0.03);
        const double wires =
            (0.8 * wiresFilter.process(noise).high + 0.4 * crispFilter.process(noise).band) * decay(t, 0.11);
        out[i] = static_cast<float>(level * (1.0 - decay(t, 0.0005)) * (shell + wires));
    }
    return out;
}

Samples hiHat(double level, double decayTime, Rng& rng) {
    Samples out(samplesFor(decayTime * 7.0));
    Svf airFilter(7000.0, 0.7);
    Svf sizzleFilter(10000.0, 1.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double noise = rng.bipolar();
        const double value =
            (airFilter.process(noise).high + 0.5 * sizzleFilter.process(noise).band) * decay(t, decayTime);
        out[i] = static_cast<float>(level * value);
    }
    return out;
}

Samples tomDrum(double hz, double level, Rng& rng) {
    Samples out(samplesFor(0.9));
    Oscillator body;
    Svf skinFilter(800.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double tone = body.sine(hz * (1.0 + 0.5 * decay(t, 0.05))) * decay(t, 0.3);
        const double skin = skinFilter.process(rng.bipolar()).low * noiseCompensation(800.0) * decay(t, 0.02) * 0.3;
        out[i] = static_cast<float>(level * (1.0 - decay(t, 0.001)) * std::tanh(1.3 * (tone + skin)));
    }
    return out;
}

Samples cymbal(double length, Rng& rng) {
    // Six inharmonic square waves give the metallic ring, noise the wash.
    constexpr std::array<double, 6> partials{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::array<Oscillator, 6> oscillators{};
    Samples out(samplesFor(length));
    Svf ringFilter(6500.0, 0.7);
    Svf washFilter(5000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        double ring = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) ring += oscillators[p].square(partials[p] * 3.0);
        const double value = 0.15 * ringFilter.process(ring).high + washFilter.process(rng.bipolar()).high;
        out[i] = static_cast<float>(value * (1.0 - decay(t, 0.002)) * decay(t, length / 4.0));
    }
    return out;
}

Samples bassNote(double hz, double duration, Rng& rng) {
    Samples out(samplesFor(duration + 0.1));
    Oscillator low(rng.uniform());
    Oscillator high(rng.uniform());
    Oscillator sub;
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        filter.tune(150.0 + 1400.0 * decay(t, 0.09), 1.5);
        const double raw = 0.5 * (low.saw(hz * 0.997) + high.saw(hz * 1.003)) + 0.5 * sub.sine(hz);
        const double level = envelope(t, 0.004, duration, 0.08) * (0.75 + 0.25 * decay(t, 0.2));
        out[i] = static_cast<float>(filter.process(raw).low * level);
    }
    return out;
}

Samples padNote(double hz, double duration, Rng& rng) {
    constexpr double release = 1.2;
    Samples out(samplesFor(duration + release));
    std::array<Oscillator, 3> voices{Oscillator(rng.uniform()), Oscillator(rng.uniform()), Oscillator(rng.uniform())};
    constexpr std::array<double, 3> detune{0.994, 1.0, 1.006};
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        filter.tune(900.0 + 300.0 * std::sin(kTwoPi * 0.2 * t), 0.9);
        double raw = 0.0;
        for (std::size_t v = 0; v < voices.size(); ++v) raw += voices[v].saw(hz * detune[v]);
        out[i] = static_cast<float>(filter.process(raw / 3.0).low * envelope(t, 0.5, duration, release));
    }
    return out;
}

Samples leadNote(double hz, double duration, Rng& rng) {
    constexpr double release = 0.25;
    Samples out(samplesFor(duration + release));
    Oscillator saw(rng.uniform());
    Oscillator pulse(rng.uniform());
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // Vibrato only on held notes, growing in after the attack.
        const double depth = 0.015 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        const double pitch = hz * (1.0 + depth * std::sin(kTwoPi * 5.2 * t));
        filter.tune(1200.0 + 2500.0 * decay(t, 0.15), 1.0);
        const double raw = saw.saw(pitch) + 0.5 * pulse.square(pitch);
        out[i] = static_cast<float>(filter.process(raw).low * envelope(t, 0.02, duration, release));
    }
    return out;
}

Samples brassNote(double hz, double duration, double brightness, Rng& rng) {
    constexpr double release = 0.25;
    Samples out(samplesFor(duration + release));
    Oscillator first(rng.uniform());
    Oscillator second(rng.uniform());
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double swell = (1.0 - decay(t, 0.08)) * (0.8 + 0.2 * decay(t, 0.5));
        filter.tune(hz * (1.5 + brightness * 6.0 * swell), 0.9);
        const double depth = 0.006 * std::clamp((t - 0.25) / 0.3, 0.0, 1.0);
        const double pitch = hz * (1.0 + depth * std::sin(kTwoPi * 5.0 * t));
        const double raw = first.saw(pitch * 0.998) + second.saw(pitch * 1.002);
        out[i] = static_cast<float>(0.5 * filter.process(raw).low * envelope(t, 0.05, duration, release));
    }
    return out;
}

Samples pluckNote(double hz, double duration, Rng& rng) {
    constexpr double release = 0.15;
    Samples out(samplesFor(duration + release));
    Oscillator saw(rng.uniform());
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        filter.tune(300.0 + 3500.0 * decay(t, 0.06), 1.2);
        const double level = decay(t, 0.3) * envelope(t, 0.002, duration, release);
        out[i] = static_cast<float>(filter.process(saw.saw(hz)).low * level);
    }
    return out;
}

Samples bellNote(double hz, double length) {
    Samples out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double index = 2.5 * decay(t, 0.4);
        const double carrier = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * 3.5 * hz * t));
        const double partial = 0.2 * std::sin(kTwoPi * 2.76 * hz * t) * decay(t, length / 10.0);
        out[i] = static_cast<float>((carrier * decay(t, length / 5.0) + partial) * (1.0 - decay(t, 0.002)));
    }
    return out;
}

Samples droneNote(double hz, double duration, Rng& rng) {
    constexpr double release = 1.5;
    Samples out(samplesFor(duration + release));
    std::array<Oscillator, 4> voices{Oscillator(rng.uniform()), Oscillator(rng.uniform()), Oscillator(rng.uniform()),
                                     Oscillator(rng.uniform())};
    constexpr std::array<double, 4> detune{0.985, 0.995, 1.005, 1.015};
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double swell = std::sin(kPi * std::clamp(t / (duration + release), 0.0, 1.0));
        filter.tune(150.0 + 750.0 * swell, 1.1);
        double raw = 0.0;
        for (std::size_t v = 0; v < voices.size(); ++v) raw += voices[v].saw(hz * detune[v]);
        out[i] =
            static_cast<float>(std::tanh(filter.process(raw * 0.4).low * 1.5) * envelope(t, 0.3, duration, release));
    }
    return out;
}

}  // namespace soundgen
