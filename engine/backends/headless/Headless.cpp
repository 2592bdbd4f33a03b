/*
 * Runs the engine without sound or display: audio calls reach an object that ignores them, and a
 * plain loop drives the Director's frames.
 */
#include "Headless.h"

#include "../../Director.h"

namespace engine::headless {

namespace {

class SilentAudio final : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void playEffect(unsigned, const std::string&, bool) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void shutdown() override {}
};

}  // namespace

std::unique_ptr<AudioBackend> silentAudio() { return std::make_unique<SilentAudio>(); }

void stepFrames(long frames) {
    // Stays on after the call, even when the count is zero or negative; 60 frames feed mainLoop()
    // one second.
    Clock::setSimulated(true);
    for (long i = 0; i < frames; ++i) Director::instance().mainLoop(1.0 / 60.0);
}

}  // namespace engine::headless
