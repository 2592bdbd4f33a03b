/*
 * Turns seconds, notes and decibels into sample counts, frequencies and gains, and supplies the
 * generators, filters and buffer edits that sounds are assembled from. Oscillators, filters and
 * the reverb are stateful and run one sample at a time: each call returns a value and moves the
 * object on, so samples must be fed in order and two signals need two objects. The buffer
 * functions at the end edit whole clips in place; those that filter or reverberate create their
 * processor afresh, so nothing carries over between clips.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

// Rounds to the nearest sample, so 0.1 s gives 4410 and 0.056 s gives 2470. Negative durations
// count as zero, because a negative value would not survive the cast to an unsigned size.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

double secondsAt(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

double gainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

// Keeps the top 24 bits of a draw and divides by 2^24, so the largest result is 1 - 2^-24 and
// never 1. Each call consumes one engine output, which makes the sequence of calls part of the
// sound.
double Rng::uniform() { return static_cast<double>(engine_() >> 8) * (1.0 / 16777216.0); }

double Rng::bipolar() { return 2.0 * uniform() - 1.0; }

double Rng::between(double low, double high) { return low + (high - low) * uniform(); }

double Rng::jitter(double value, double relativeSpread) { return value * (1.0 + relativeSpread * bipolar()); }

// The upper clamp, 19845 Hz, keeps tan away from its pole at half the sample rate, and the floor
// on q limits k_ to 20. Only coefficients change here; ic1_ and ic2_ stay, so retuning mid-signal
// continues from the current state.
void Svf::tune(double cutoffHz, double q) {
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * cutoff / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Svf::Outputs Svf::process(double input) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, k_ * v1, input - k_ * v1 - v2};
}

void OnePoleLowpass::tune(double cutoffHz) {
    coefficient_ = 1.0 - std::exp(-kTwoPi * std::max(cutoffHz, 1.0) / kSampleRate);
}

double OnePoleLowpass::process(double input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

namespace {

// Residual that removes the aliasing step of a naive discontinuity.
double polyBlep(double phase, double increment) {
    // The correction climbs from 0 to 1 in the last sample before the wrap and from -1 to 0 in the
    // first one after it. A zero increment matches neither branch, so nothing is divided by zero.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

void Oscillator::advance(double hz) {
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
}

double Oscillator::sine(double hz) {
    const double value = std::sin(kTwoPi * phase_);
    advance(hz);
    return value;
}

double Oscillator::saw(double hz) {
    const double increment = std::min(hz / kSampleRate, 0.5);
    const double value = 2.0 * phase_ - 1.0 - polyBlep(phase_, increment);
    advance(hz);
    return value;
}

double Oscillator::square(double hz) {
    const double increment = std::min(hz / kSampleRate, 0.5);
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += polyBlep(phase_, increment);
    // The falling edge sits half a cycle after the rising one, so its correction uses the shifted
    // phase and the opposite sign.
    value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), increment);
    advance(hz);
    return value;
}

// A room size of 0.85 gives a feedback of 0.938; the clamp caps it at 0.98, below 1, so the combs
// die away instead of building up.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0)), damping_(std::clamp(damping, 0.0, 1.0)) {
    // Freeverb's tunings, chosen at 44.1 kHz to avoid common factors.
    constexpr std::array<std::size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<std::size_t, 4> allpassLengths{556, 441, 341, 225};
    for (const std::size_t length : combLengths) combs_.push_back(Comb{std::vector<float>(length, 0.0F)});
    for (const std::size_t length : allpassLengths) allpasses_.push_back(Allpass{std::vector<float>(length, 0.0F)});
}

// Nothing comes out for the first 1116 samples, about 25 ms, until the shortest comb line has gone
// round.
double Reverb::process(double input) {
    const double scaled = input * 0.015;
    double sum = 0.0;
    for (Comb& comb : combs_) {
        const double delayed = comb.line[comb.index];
        comb.filterState = delayed * (1.0 - damping_) + comb.filterState * damping_;
        comb.line[comb.index] = static_cast<float>(scaled + comb.filterState * feedback_);
        comb.index = (comb.index + 1) % comb.line.size();
        sum += delayed;
    }
    for (Allpass& allpass : allpasses_) {
        const double delayed = allpass.line[allpass.index];
        allpass.line[allpass.index] = static_cast<float>(sum + delayed * 0.5);
        allpass.index = (allpass.index + 1) % allpass.line.size();
        sum = delayed - sum;
    }
    return sum;
}

Level measure(std::span<const float> samples) {
    double peak = 0.0;
    double energy = 0.0;
    for (const float sample : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
        energy += static_cast<double>(sample) * sample;
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(samples.size()));
    return {peak, rms};
}

void mixAt(Samples& dst, std::span<const float> src, std::size_t offset, double gain) {
    // The growth may reallocate dst, so src must not be a view of dst itself.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0F);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

void mixAtTime(Samples& dst, std::span<const float> src, double seconds, double gain) {
    mixAt(dst, src, samplesFor(seconds), gain);
}

void mixWrapped(Samples& dst, std::span<const float> src, std::size_t offset, double gain) {
    if (dst.empty()) return;
    std::size_t position = offset % dst.size();
    for (const float sample : src) {
        dst[position] += static_cast<float>(sample * gain);
        position = position + 1 == dst.size() ? 0 : position + 1;
    }
}

void addReverb(Samples& samples, double roomSize, double damping, double wet, double tailSeconds) {
    // Lengthening first gives the reverb silence to ring into.
    samples.resize(samples.size() + samplesFor(tailSeconds), 0.0F);
    Reverb reverb(roomSize, damping);
    for (float& sample : samples) sample += static_cast<float>(wet * reverb.process(sample));
}

void normalizePeak(Samples& samples, double peak) {
    const Level level = measure(samples);
    if (level.peak <= 0.0) return;
    const double gain = peak / level.peak;
    for (float& sample : samples) sample = static_cast<float>(sample * gain);
}

void applyFadeOut(Samples& samples, double seconds) {
    const std::size_t length = std::min(samples.size(), samplesFor(seconds));
    const std::size_t start = samples.size() - length;
    for (std::size_t i = 0; i < length; ++i) {
        // x reaches exactly 0 on the last sample, so the clip ends on silence.
        const double x = 1.0 - static_cast<double>(i + 1) / static_cast<double>(length);
        samples[start + i] = static_cast<float>(samples[start + i] * x * x);
    }
}

void applyFadeIn(Samples& samples, double seconds) {
    const std::size_t length = std::min(samples.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length);
        samples[i] = static_cast<float>(samples[i] * x * x);
    }
}

void resize(Samples& samples, double seconds) { samples.resize(samplesFor(seconds), 0.0F); }

void softClip(Samples& samples, double drive) {
    // The scale maps an input of 1 back to 1; with a drive of 1.3, quiet samples rise about 1.5
    // times.
    const double scale = 1.0 / std::tanh(drive);
    for (float& sample : samples) sample = static_cast<float>(std::tanh(drive * sample) * scale);
}

void lowpass(Samples& samples, double cutoffHz, double q) {
    Svf filter(cutoffHz, q);
    for (float& sample : samples) sample = static_cast<float>(filter.process(sample).low);
}

void highpass(Samples& samples, double cutoffHz, double q) {
    Svf filter(cutoffHz, q);
    for (float& sample : samples) sample = static_cast<float>(filter.process(sample).high);
}

}  // namespace soundgen
