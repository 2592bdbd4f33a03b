#include "Loudness.h"

#include "Dsp.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace soundgen {

namespace {

struct DecoderCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Decoder = std::unique_ptr<mpg123_handle, DecoderCloser>;

// Appends the whole stream; false on a decoding error.
bool drain(mpg123_handle* decoder, std::vector<float>& out) {
    std::vector<unsigned char> buffer(std::size_t{64} * 1024);
    for (;;) {
        std::size_t done = 0;
        const int status = mpg123_read(decoder, buffer.data(), buffer.size(), &done);
        const std::size_t count = done / sizeof(float);
        const std::size_t first = out.size();
        out.resize(first + count);
        std::memcpy(out.data() + first, buffer.data(), count * sizeof(float));
        if (status == MPG123_DONE) return true;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) return false;
    }
}

}  // namespace

// Gunfire, hits and alarms at one level; cues 2 dB under them (within the
// 6 dB a cue may lie under gunfire); the music well under all of them so a
// shot or a reload cue always cuts through it.
LoudnessRange targetFor(Category category) {
    switch (category) {
        case Category::Weapon:
        case Category::HitOrAlarm:
            return {-17.0, -13.0};
        case Category::Cue:
            return {-19.0, -15.0};
        case Category::Music:
            return {-25.0, -19.0};
    }
    return {-200.0, 0.0};
}

const char* nameOf(Category category) {
    switch (category) {
        case Category::Weapon:
            return "weapon";
        case Category::HitOrAlarm:
            return "hit or alarm";
        case Category::Cue:
            return "cue";
        case Category::Music:
            return "music";
    }
    return "?";
}

Heard hear(const std::filesystem::path& mp3) {
    Heard heard;
    static const bool initialised = mpg123_init() == MPG123_OK;
    int status = MPG123_OK;
    const Decoder decoder(initialised ? mpg123_new(nullptr, &status) : nullptr);
    if (!decoder) {
        heard.error = "finds no MP3 decoder";
        return heard;
    }
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_MONO, 0.0);
    mpg123_format_none(decoder.get());
    mpg123_format(decoder.get(), kSampleRate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(decoder.get(), mp3.c_str()) != MPG123_OK || !drain(decoder.get(), heard.samples)) {
        heard.error = "does not decode";
        return heard;
    }
    const double onset = dbToGain(kOnsetDb);
    std::size_t first = heard.samples.size();
    for (std::size_t i = 0; i < heard.samples.size(); ++i) {
        const double s = std::fabs(heard.samples[i]);
        heard.peak = std::max(heard.peak, s);
        if (first == heard.samples.size() && s >= onset) first = i;
    }
    heard.onsetSeconds = secondsAt(first);
    heard.loudnessDb = gatedLoudnessDb(heard.samples, kSampleRate);
    heard.speaker = speakerBand(heard.samples, kSampleRate);
    return heard;
}

SpeakerBand speakerBand(std::span<const float> samples, int sampleRate) {
    SpeakerBand band;
    Samples inside(samples.begin(), samples.end());
    for (int pass = 0; pass < 2; ++pass) {
        highpass(inside, kSpeakerLowHz);
        lowpass(inside, kSpeakerHighHz);
    }
    double all = 0.0, kept = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        all += static_cast<double>(samples[i]) * samples[i];
        kept += static_cast<double>(inside[i]) * inside[i];
    }
    band.share = all > 0.0 ? kept / all : 0.0;
    band.loudnessDb = gatedLoudnessDb(inside, sampleRate);
    return band;
}

double gatedLoudnessDb(std::span<const float> samples, int sampleRate) {
    const std::size_t block = static_cast<std::size_t>(sampleRate / 50);
    std::vector<double> energies;
    for (std::size_t start = 0; start < samples.size(); start += block) {
        const std::size_t end = std::min(samples.size(), start + block);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        energies.push_back(sum / static_cast<double>(end - start));
    }
    if (energies.empty()) return -200.0;
    const double gate = *std::max_element(energies.begin(), energies.end()) * dbToGain(-20.0) * dbToGain(-20.0);
    double sum = 0.0;
    int counted = 0;
    for (const double e : energies) {
        if (e >= gate) {
            sum += e;
            ++counted;
        }
    }
    return sum > 0.0 ? gainToDb(std::sqrt(sum / counted)) : -200.0;
}

void bringToLoudness(std::vector<float>& samples, int sampleRate, double targetDb, double ceiling) {
    // Above the knee (half the ceiling) peaks bend smoothly towards the ceiling.
    const auto knee = static_cast<float>(ceiling / 2);
    const auto limit = [knee](float s) {
        const float a = std::fabs(s);
        return a <= knee ? s : std::copysign(knee + knee * std::tanh((a - knee) / knee), s);
    };
    for (int pass = 0; pass < 8; ++pass) {
        const double missingDb = targetDb - gatedLoudnessDb(samples, sampleRate);
        const auto gain = static_cast<float>(dbToGain(missingDb));
        for (float& s : samples) s = limit(s * gain);
        if (std::fabs(missingDb) < 0.05) return;
    }
}

}  // namespace soundgen
