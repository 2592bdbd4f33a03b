// soundgen: synthesizes every sound the game loads and writes it as MP3.
//
//   soundgen --out DIR [--verbose] [--jobs N]
//
// Writes DIR/<name>.mp3 for each sound and DIR/manifest-sounds.txt listing
// them. Output is reproducible: every sound draws its noise from a generator
// seeded with its own file name.
//
// Every sound is brought to the loudness of its category and then checked as
// the game's decoder plays the written file back; any sound outside its
// figures fails the run, and with it the build (see Loudness.h).

#include "Catalogue.h"
#include "Dsp.h"
#include "Loudness.h"
#include "Mp3.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

struct Options {
    fs::path outputDir;
    bool verbose = false;
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
};

struct Rendered {
    Samples samples;  // kept to re-encode at a lower gain if needed
    Mp3Result mp3;
    double seconds = 0.0;
    Level level{};
    double loopSeam = 0.0;     // jump between the last and the first sample
    double largestStep = 0.0;  // largest jump between neighbouring samples inside
    double mp3Peak = 0.0;      // as decoded back from the file
    double workSeconds = 0.0;  // synthesis and encoding time
    int gainSteps = 0;         // 1 dB steps taken off to keep the MP3 from clipping
    Heard heard;               // the written file as the game's decoder plays it
    std::string error;
};

constexpr double kSilenceFloorDb = -45.0;
constexpr double kShortestSeconds = 0.05;
// Decoders write 16-bit samples; stay a little under their ceiling.
constexpr double kHighestMp3Peak = 0.97;
// The encoder's filters lift transients a little: leave it room.
constexpr double kHighestPcmPeak = 0.89;
constexpr int kMostGainSteps = 6;

std::uint32_t seedFor(std::string_view name) {
    std::uint32_t hash = 2166136261U;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return hash;
}

std::string checkPcm(const SoundRecipe& recipe, const Samples& samples, const Level& level) {
    if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }))
        return "contains invalid samples";
    const double seconds = secondsAt(samples.size());
    if (seconds < kShortestSeconds) return "is too short";
    if (recipe.kind == SoundKind::MusicLoop && seconds < kMinimumLoopSeconds)
        return "loops after less than " + std::to_string(kMinimumLoopSeconds) + " s";
    if (level.peak >= 1.0) return "clips";
    if (gainToDb(level.rms) < kSilenceFloorDb) return "is nearly silent";
    return {};
}

std::string writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // Written aside and renamed, so an interrupted run never leaves a truncated asset.
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return "cannot write " + partial.string();
    }
    std::error_code error;
    fs::rename(partial, path, error);
    if (error) return "cannot rename " + partial.string() + ": " + error.message();
    return {};
}

// Runs on worker threads: everything here is pure computation plus LAME's
// encoder, which keeps all its state in the handle.
Rendered synthesize(const SoundRecipe& recipe) {
    const auto started = std::chrono::steady_clock::now();
    Rendered rendered;
    Rng rng(seedFor(recipe.file));
    rendered.samples = recipe.build(rng);
    Samples& samples = rendered.samples;
    if (recipe.kind == SoundKind::Effect) {
        // Nothing useful lives below 35 Hz on a phone; removing it also drops
        // the small offset that saturation leaves on asymmetric transients.
        // The top is cut before the encoder's own low-pass rings on it.
        highpass(samples, 35.0);
        lowpass(samples, 15000.0);
    }
    bringToLoudness(samples, kSampleRate, targetFor(recipe.category).middleDb(), kHighestPcmPeak);

    rendered.seconds = secondsAt(samples.size());
    rendered.level = measure(samples);
    if (!samples.empty()) rendered.loopSeam = std::fabs(samples.back() - samples.front());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        rendered.largestStep =
            std::max(rendered.largestStep, static_cast<double>(std::fabs(samples[i] - samples[i - 1])));
    }
    rendered.error = checkPcm(recipe, samples, rendered.level);
    if (rendered.error.empty()) {
        rendered.mp3 = encodeMp3(samples, kSampleRate, kMp3Kbps);
        rendered.error = rendered.mp3.error;
    }
    rendered.workSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return rendered;
}

// Runs on the main thread only: LAME's decoder shares buffers between its
// instances, so it must never run on two threads at once.
void verifyAndWrite(Rendered& rendered, const SoundRecipe& recipe, const fs::path& outputDir) {
    for (;;) {
        rendered.mp3Peak = decodedPeak(rendered.mp3.bytes);
        if (rendered.mp3Peak < 0.0) {
            rendered.error = "does not decode after encoding";
            return;
        }
        if (rendered.mp3Peak < kHighestMp3Peak) break;
        if (rendered.gainSteps == kMostGainSteps) {
            rendered.error = "clips after encoding";
            return;
        }
        ++rendered.gainSteps;
        for (float& sample : rendered.samples) sample = static_cast<float>(sample * dbToGain(-1.0));
        rendered.level = measure(rendered.samples);
        rendered.mp3 = encodeMp3(rendered.samples, kSampleRate, kMp3Kbps);
        if (!rendered.mp3.error.empty()) {
            rendered.error = rendered.mp3.error;
            return;
        }
    }
    const fs::path path = outputDir / std::string(recipe.file);
    rendered.error = writeFile(path, rendered.mp3.bytes);
    if (rendered.error.empty()) {
        rendered.heard = hear(path);
        rendered.error = rendered.heard.error;
    }
}

// What a phone's speaker makes of a warning or a blast.
std::string checkSpeakerBand(const SoundRecipe& recipe, const Heard& heard, double referenceWarningDb) {
    char problem[160] = "";
    if (recipe.urgency == Urgency::None) return problem;
    if (heard.speaker.share < kLeastSpeakerShare) {
        std::snprintf(problem, sizeof problem, "carries %.0f %% of its energy between 300 Hz and 4 kHz (at least %.0f)",
                      heard.speaker.share * 100.0, kLeastSpeakerShare * 100.0);
    } else if (recipe.urgency == Urgency::Warning &&
               std::fabs(heard.speaker.loudnessDb - referenceWarningDb) > kMostWarningSpreadDb) {
        std::snprintf(problem, sizeof problem,
                      "plays %.1f dBFS between 300 Hz and 4 kHz, %.1f dB from the helicopter's alarm (at most %.0f)",
                      heard.speaker.loudnessDb, heard.speaker.loudnessDb - referenceWarningDb, kMostWarningSpreadDb);
    }
    return problem;
}

// What the player hears, sound by sound, against the targets of its category.
std::string checkHeard(const SoundRecipe& recipe, const Rendered& rendered, double loudestWeaponDb,
                       double referenceWarningDb) {
    const Heard& heard = rendered.heard;
    char problem[160] = "";
    const LoudnessRange range = targetFor(recipe.category);
    if (heard.peak >= kClipLevel) {
        std::snprintf(problem, sizeof problem, "clips as decoded (peak %.3f)", heard.peak);
    } else if (heard.samples.size() != rendered.samples.size()) {
        std::snprintf(problem, sizeof problem, "decodes to %zu samples instead of %zu", heard.samples.size(),
                      rendered.samples.size());
    } else if (heard.loudnessDb < range.lowestDb || heard.loudnessDb > range.highestDb) {
        std::snprintf(problem, sizeof problem, "plays at %.1f dBFS, outside %.0f..%.0f for a %s", heard.loudnessDb,
                      range.lowestDb, range.highestDb, nameOf(recipe.category));
    } else if (recipe.category == Category::Cue && heard.loudnessDb < loudestWeaponDb - kMostCueShortfallDb) {
        std::snprintf(problem, sizeof problem, "plays %.1f dB under the loudest weapon (at most %.0f)",
                      loudestWeaponDb - heard.loudnessDb, kMostCueShortfallDb);
    } else if ((recipe.category == Category::Weapon || recipe.kind == SoundKind::MusicLoop) &&
               heard.onsetSeconds > kLongestOnsetSeconds) {
        // A shot must sound the moment the button is pressed, a loop must
        // restart without a gap.
        std::snprintf(problem, sizeof problem, "starts %.1f ms late", heard.onsetSeconds * 1000.0);
    } else {
        return checkSpeakerBand(recipe, heard, referenceWarningDb);
    }
    return problem;
}

std::vector<Rendered> synthesizeAll(std::span<const SoundRecipe> recipes, unsigned jobs) {
    std::vector<Rendered> results(recipes.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < recipes.size(); i = next++) results[i] = synthesize(recipes[i]);
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
    }
    return results;
}

std::string writeManifest(std::span<const SoundRecipe> recipes, const fs::path& outputDir) {
    std::string text;
    for (const SoundRecipe& recipe : recipes) text.append(recipe.file).push_back('\n');
    return writeFile(outputDir / "manifest-sounds.txt", std::vector<unsigned char>(text.begin(), text.end()));
}

void printSummary(const SoundRecipe& recipe, const Rendered& rendered) {
    char seam[96] = "";
    if (recipe.kind == SoundKind::MusicLoop) {
        std::snprintf(seam, sizeof seam, "  seam step %.4f (largest inside %.4f)", rendered.loopSeam,
                      rendered.largestStep);
    }
    std::printf(
        "%-22s %-12s %6.2f s  peak %5.1f dBFS (mp3 %5.1f, -%d dB)  loudness %6.1f dBFS  300 Hz-4 kHz %3.0f %% at "
        "%6.1f dBFS  onset %4.1f ms  %6.1f KiB  %4.2f s work%s\n",
        std::string(recipe.file).c_str(), nameOf(recipe.category), rendered.seconds, gainToDb(rendered.level.peak),
        gainToDb(rendered.heard.peak), rendered.gainSteps, rendered.heard.loudnessDb,
        rendered.heard.speaker.share * 100.0, rendered.heard.speaker.loudnessDb, rendered.heard.onsetSeconds * 1000.0,
        static_cast<double>(rendered.mp3.bytes.size()) / 1024.0, rendered.workSeconds, seam);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--verbose" || argument == "-v")
            options.verbose = true;
        else if (argument == "--out" && i + 1 < argc)
            options.outputDir = argv[++i];
        else if (argument == "--jobs" && i + 1 < argc)
            options.jobs = static_cast<unsigned>(std::clamp(std::atoi(argv[++i]), 1, 64));
        else
            return false;
    }
    return !options.outputDir.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: soundgen --out DIR [--verbose] [--jobs N]\n");
        return 2;
    }
    std::error_code error;
    fs::create_directories(options.outputDir, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", options.outputDir.c_str(), error.message().c_str());
        return 1;
    }

    const std::span<const SoundRecipe> recipes = soundCatalogue();
    prepareEncoder(kSampleRate, kMp3Kbps);
    std::vector<Rendered> results = synthesizeAll(recipes, options.jobs);

    double loudestWeaponDb = -200.0;
    double referenceWarningDb = -200.0;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (results[i].error.empty()) verifyAndWrite(results[i], recipes[i], options.outputDir);
        if (!results[i].error.empty()) continue;
        if (recipes[i].category == Category::Weapon)
            loudestWeaponDb = std::max(loudestWeaponDb, results[i].heard.loudnessDb);
        if (recipes[i].file == kReferenceWarning) referenceWarningDb = results[i].heard.speaker.loudnessDb;
    }
    bool failed = false;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (results[i].error.empty())
            results[i].error = checkHeard(recipes[i], results[i], loudestWeaponDb, referenceWarningDb);
        if (!results[i].error.empty()) {
            std::fprintf(stderr, "soundgen: %s %s\n", std::string(recipes[i].file).c_str(), results[i].error.c_str());
            failed = true;
        } else if (options.verbose) {
            printSummary(recipes[i], results[i]);
        }
    }
    if (failed) return 1;
    if (const std::string manifestError = writeManifest(recipes, options.outputDir); !manifestError.empty()) {
        std::fprintf(stderr, "soundgen: %s\n", manifestError.c_str());
        return 1;
    }
    return 0;
}
