// SDL_mixer audio: silence with one log line when there is no device, and on
// SDL's dummy device effects that stop one by one.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "SdlAudio.h"
#include "SdlPlatform.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;

// Fixture that collects trace lines, so the tests can count what the audio code logs, and that can
// write a small playable WAV file. Each test picks its SDL audio driver through the environment
// before opening a device.
class Audio : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // The sink captures this fixture and appends to `lines`. It is set after the base setup,
        // so lines written before that are not collected.
        Trace::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Counts lines that begin with "log " and the given text; rfind with position 0 matches only
    // at the start of the line.
    int logged(const std::string& start) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind("log " + start, 0) == 0; }));
    }
    // A short 16-bit mono tone.
    std::string writeTone(const std::string& name) const {
        // A fifth of a second at 22050 samples per second makes 4410 samples.
        const std::uint32_t rate = 22050, samples = rate / 5;
        std::ofstream out(path(name), std::ios::binary);
        // The numbers are written as they lie in memory, which matches the WAV layout on a
        // little-endian machine.
        const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
        // sample, here 36 + 8820 = 8856.
        u32(36 + samples * 2);
        out.write("WAVEfmt ", 8);
        // The format chunk: 16 bytes long, plain PCM, one channel, the sample rate, 44100 bytes
        // per second, 2 bytes per frame and 16 bits per sample.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        out.write("data", 4);
        u32(samples * 2);
        // A step of 0.1 radian per sample gives about 351 Hz. Samples pass through a signed 16-bit
        // value first, so the negative half of the wave keeps its bit pattern.
        for (std::uint32_t i = 0; i < samples; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
        // The stream closes as the function returns, so the caller gets the path of a complete
        // file.
        return path(name);
    }
    std::vector<std::string> lines;
};

TEST_F(Audio, NoDeviceMeansSilenceAndOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(sdl::openAudio(), nullptr);
    // Counts every collected line, not just matching ones, so any further message would fail here.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(logged("no audio device: "), 1);
    EXPECT_NE(lines.front().find("; playing silently"), std::string::npos) << lines.front();
}

TEST_F(Audio, StopsOnlyTheEffectWithTheGivenId) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = sdl::MixerAudio::open();
    ASSERT_NE(audio, nullptr);
    const std::string tone = writeTone("tone.wav");
    // Effects 1 and 2 loop. The tone lasts 0.2 seconds, so without looping a silent effect could
    // simply have run out instead of having been stopped.
    audio->playEffect(1, tone, true);
    audio->playEffect(2, tone, true);
    audio->playEffect(3, tone, false);
    EXPECT_TRUE(audio->isEffectPlaying(1));
    audio->stopEffect(1);
    EXPECT_FALSE(audio->isEffectPlaying(1));
    EXPECT_TRUE(audio->isEffectPlaying(2));
    // An id that was never started must leave the others playing.
    audio->stopEffect(99);
    EXPECT_TRUE(audio->isEffectPlaying(2));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(2));
    EXPECT_FALSE(audio->isEffectPlaying(3));

    audio->playMusic(tone, true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->shutdown();
    audio->playEffect(4, tone, false);  // after shutdown: silently nothing
    EXPECT_FALSE(audio->isEffectPlaying(4));
}

TEST_F(Audio, AnUnreadableFileIsReportedOnceAndNeverPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = sdl::MixerAudio::open();
    ASSERT_NE(audio, nullptr);
    std::ofstream(path("broken.mp3")) << "not a sound";
    for (int i = 0; i < 3; ++i) {
        audio->playEffect(static_cast<unsigned>(i + 1), path("broken.mp3"), false);
        audio->playMusic(path("broken.mp3"), true);
        audio->playEffect(10, path("missing.wav"), true);
    }
    // Nine calls fail over two files: broken.mp3 six times, as effect and as music, and
    // missing.wav three times. One line per file makes 2, so effects and music share the record of
    // what was reported.
    EXPECT_EQ(logged("cannot play "), 2);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(audio->isEffectPlaying(1));
}

TEST_F(Audio, ADeviceThatOpensAfterTheMusicStartedPlaysIt) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeTone("tune.wav");
    // Either way the music is requested before a device exists, so the engine has to remember the
    // track and whether it was paused, and pass both on when the backend arrives.
    for (const bool pausedMeanwhile : {false, true}) {
        SCOPED_TRACE(pausedMeanwhile ? "paused meanwhile" : "playing");
        AudioEngine& engine = AudioEngine::instance();
        engine.playBackgroundMusic("tune.wav", true);  // no device yet
        if (pausedMeanwhile) engine.pauseBackgroundMusic();
        auto device = sdl::MixerAudio::open();
        ASSERT_NE(device, nullptr);
        // Taken before the move below hands the device to the engine; it is used only until end().
        sdl::MixerAudio* mixer = device.get();
        engine.setBackend(std::move(device));
        EXPECT_EQ(mixer->isMusicPlaying(), !pausedMeanwhile);
        engine.resumeBackgroundMusic();
        EXPECT_TRUE(mixer->isMusicPlaying());
        // The engine is a shared instance, so each round shuts it down; otherwise the next would
        // not start without a device.
        engine.end();
    }
}

}  // namespace
