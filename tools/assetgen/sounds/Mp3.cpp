#include "Mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace soundgen {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

struct HipCloser {
    void operator()(hip_global_flags* flags) const { hip_decode_exit(flags); }
};
using HipHandle = std::unique_ptr<hip_global_flags, HipCloser>;

LameHandle makeEncoder(int sampleRate, int kbps) {
    LameHandle lame(lame_init());
    if (!lame) return lame;
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // No ID3 tags: the Info frame then sits at the very start of the file.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) lame.reset();
    return lame;
}

}  // namespace

Mp3Result encodeMp3(std::span<const float> samples, int sampleRate, int kbps) {
    Mp3Result result;
    const LameHandle lame = makeEncoder(sampleRate, kbps);
    if (!lame) {
        result.error = "the MP3 encoder rejected its settings";
        return result;
    }

    constexpr std::size_t chunk = 8192;
    // Worst case given by LAME's documentation: 1.25 * samples + 7200.
    std::vector<unsigned char> frame(chunk * 5 / 4 + 7200);
    for (std::size_t start = 0; start < samples.size(); start += chunk) {
        const std::size_t count = std::min(chunk, samples.size() - start);
        const float* pcm = samples.data() + start;
        // In mono LAME reads only the left channel.
        const int written = lame_encode_buffer_ieee_float(lame.get(), pcm, pcm, static_cast<int>(count), frame.data(),
                                                          static_cast<int>(frame.size()));
        if (written < 0) {
            result.error = "the MP3 encoder failed with code " + std::to_string(written);
            return result;
        }
        result.bytes.insert(result.bytes.end(), frame.begin(), frame.begin() + written);
    }
    const int flushed = lame_encode_flush(lame.get(), frame.data(), static_cast<int>(frame.size()));
    if (flushed < 0) {
        result.error = "the MP3 encoder failed to flush with code " + std::to_string(flushed);
        return result;
    }
    result.bytes.insert(result.bytes.end(), frame.begin(), frame.begin() + flushed);

    // LAME left an empty first frame for the tag; fill it in now that the
    // totals are known.
    std::array<unsigned char, 2880> tag{};
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > result.bytes.size()) {
        result.error = "the MP3 encoder produced no usable Info tag";
        return result;
    }
    std::memcpy(result.bytes.data(), tag.data(), tagSize);
    return result;
}

double decodedPeak(std::span<const unsigned char> mp3) {
    const HipHandle hip(hip_decode_init());
    if (!hip) return -1.0;
    // Fed piece by piece like a stream; after each piece the decoder hands
    // out one frame per call until it needs more input.
    std::vector<unsigned char> input(mp3.begin(), mp3.end());
    constexpr std::size_t piece = 1024;
    constexpr std::size_t frameSamples = 1152;
    std::array<short, frameSamples> left{};
    std::array<short, frameSamples> right{};
    int peak = 0;
    bool decodedAny = false;
    for (std::size_t start = 0; start < input.size(); start += piece) {
        std::size_t feed = std::min(piece, input.size() - start);
        for (;;) {
            const int count = hip_decode1(hip.get(), input.data() + start, feed, left.data(), right.data());
            feed = 0;
            if (count < 0) return -1.0;
            if (count == 0) break;
            decodedAny = true;
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
                peak = std::max(peak, std::abs(static_cast<int>(left[i])));
        }
    }
    return decodedAny ? peak / 32768.0 : -1.0;
}

void prepareEncoder(int sampleRate, int kbps) {
    const std::vector<float> silence(static_cast<std::size_t>(sampleRate / 10), 0.0F);
    encodeMp3(silence, sampleRate, kbps);
}

}  // namespace soundgen
