// soundcheck: decodes every MP3 listed in DIR/manifest-sounds.txt and checks
// what the player would hear: it decodes, lasts a sensible time, is not
// silent and does not clip.
//
//   soundcheck DIR

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DecoderCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Decoder = std::unique_ptr<mpg123_handle, DecoderCloser>;

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::size_t frames = 0;
    double peak = 0.0;
    double rms = 0.0;
    std::string error;
};

constexpr double kSilenceFloorDb = -45.0;
constexpr double kShortestSeconds = 0.05;

double toDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

Decoded decode(const fs::path& path) {
    Decoded result;
    int status = MPG123_OK;
    const Decoder decoder(mpg123_new(nullptr, &status));
    if (!decoder) {
        result.error = "no decoder available";
        return result;
    }
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(decoder.get());
    for (const long rate : {22050L, 44100L})
        mpg123_format(decoder.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(decoder.get(), path.c_str()) != MPG123_OK) {
        result.error = "cannot be opened as MP3";
        return result;
    }
    int encoding = 0;
    if (mpg123_getformat(decoder.get(), &result.rate, &result.channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32 || result.channels < 1) {
        result.error = "has an unexpected format";
        return result;
    }

    std::vector<unsigned char> buffer(64 * 1024);
    double energy = 0.0;
    std::size_t samples = 0;
    for (;;) {
        std::size_t done = 0;
        status = mpg123_read(decoder.get(), buffer.data(), buffer.size(), &done);
        const std::size_t count = done / sizeof(float);
        for (std::size_t i = 0; i < count; ++i) {
            float sample = 0.0F;
            std::memcpy(&sample, buffer.data() + i * sizeof(float), sizeof(float));
            result.peak = std::max(result.peak, static_cast<double>(std::fabs(sample)));
            energy += static_cast<double>(sample) * sample;
        }
        samples += count;
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            result.error = std::string("fails to decode: ") + mpg123_strerror(decoder.get());
            return result;
        }
    }
    result.frames = samples / static_cast<std::size_t>(result.channels);
    result.rms = samples > 0 ? std::sqrt(energy / static_cast<double>(samples)) : 0.0;
    return result;
}

std::string problemWith(const Decoded& decoded) {
    if (!decoded.error.empty()) return decoded.error;
    if (static_cast<double>(decoded.frames) / static_cast<double>(decoded.rate) < kShortestSeconds)
        return "is too short";
    if (decoded.peak >= 1.0) return "clips";
    if (toDb(decoded.rms) < kSilenceFloorDb) return "is nearly silent";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundcheck DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::ifstream manifest(dir / "manifest-sounds.txt");
    if (!manifest) {
        std::fprintf(stderr, "soundcheck: no manifest-sounds.txt in %s\n", dir.c_str());
        return 1;
    }
    int failures = 0;
    int checked = 0;
    for (std::string name; std::getline(manifest, name);) {
        if (name.empty()) continue;
        const Decoded decoded = decode(dir / name);
        const std::string problem = problemWith(decoded);
        ++checked;
        if (!problem.empty()) {
            std::printf("FAIL %-22s %s\n", name.c_str(), problem.c_str());
            ++failures;
            continue;
        }
        std::printf("ok   %-22s %6.2f s (%zu samples, %ld Hz, %d ch)  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(),
                    static_cast<double>(decoded.frames) / static_cast<double>(decoded.rate), decoded.frames,
                    decoded.rate, decoded.channels, toDb(decoded.peak), toDb(decoded.rms));
    }
    std::printf("%d of %d sounds pass\n", checked - failures, checked);
    return failures == 0 && checked > 0 ? 0 : 1;
}
