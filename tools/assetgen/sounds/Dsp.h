#pragma once

// Small signal-processing toolkit for the sound generator: just enough
// oscillators, filters and buffer helpers to synthesize the game's effects
// and music offline. Everything runs at one sample rate.

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace soundgen {

using Samples = std::vector<float>;

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

std::size_t samplesFor(double seconds);
double secondsAt(std::size_t index);
double midiToHz(double note);
double dbToGain(double db);
double gainToDb(double gain);

// mt19937 output is fixed by the standard; the distributions are not, so the
// conversion to floating point is done here to keep files byte-identical
// across standard libraries.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : engine_(seed) {}
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)
    double between(double low, double high);
    double jitter(double value, double relativeSpread);

private:
    std::mt19937 engine_;
};

// Topology-preserving state-variable filter: it stays stable while the
// cutoff sweeps every sample, which most effects here rely on.
class Svf {
public:
    struct Outputs {
        double low;
        double band;  // unity gain at the centre frequency
        double high;
    };

    Svf() { tune(1000.0, 0.707); }
    Svf(double cutoffHz, double q) { tune(cutoffHz, q); }
    void tune(double cutoffHz, double q);
    Outputs process(double input);

private:
    double k_ = 1.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

class OnePoleLowpass {
public:
    explicit OnePoleLowpass(double cutoffHz) { tune(cutoffHz); }
    void tune(double cutoffHz);
    double process(double input);

private:
    double coefficient_ = 0.0;
    double state_ = 0.0;
};

class OnePoleHighpass {
public:
    explicit OnePoleHighpass(double cutoffHz) : lowpass_(cutoffHz) {}
    double process(double input) { return input - lowpass_.process(input); }

private:
    OnePoleLowpass lowpass_;
};

// Band-limited (PolyBLEP) oscillator whose frequency may change per sample.
class Oscillator {
public:
    Oscillator() = default;
    explicit Oscillator(double startPhase) : phase_(startPhase) {}
    double sine(double hz);
    double saw(double hz);
    double square(double hz);
    double phase() const { return phase_; }

private:
    void advance(double hz);
    double phase_ = 0.0;
};

// Freeverb-style mono reverb returning only the wet signal.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    double process(double input);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        double filterState = 0.0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t index = 0;
    };

    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_;
    double damping_;
};

struct Level {
    double peak;
    double rms;
};

Level measure(std::span<const float> samples);

// Adds src into dst starting at offset, growing dst when src runs past its end.
void mixAt(Samples& dst, std::span<const float> src, std::size_t offset, double gain = 1.0);
void mixAtTime(Samples& dst, std::span<const float> src, double seconds, double gain = 1.0);
// Same, but wraps around the end of dst: used for seamless loops.
void mixWrapped(Samples& dst, std::span<const float> src, std::size_t offset, double gain = 1.0);

// Extends the sound by tailSeconds and adds a reverb of it.
void addReverb(Samples& samples, double roomSize, double damping, double wet, double tailSeconds);
void normalizePeak(Samples& samples, double peak);
void applyFadeOut(Samples& samples, double seconds);
void applyFadeIn(Samples& samples, double seconds);
void resize(Samples& samples, double seconds);
void softClip(Samples& samples, double drive);
void lowpass(Samples& samples, double cutoffHz, double q = 0.707);
void highpass(Samples& samples, double cutoffHz, double q = 0.707);

}  // namespace soundgen
