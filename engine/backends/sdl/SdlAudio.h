#pragma once
// SDL_mixer behind the engine's AudioBackend: one music stream, effects on a
// pool of channels, each channel remembering the effect id it plays.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../Services.h"

namespace engine::sdl {

class MixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // Null (and one log line) when no audio device can be opened.
    static std::unique_ptr<MixerAudio> open();
    MixerAudio() = default;  // closed: silent until open() hands out an opened one
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void shutdown() override;

    bool isEffectPlaying(unsigned id) const;
    bool isMusicPlaying() const;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    std::string locate(const std::string& path);
    void reportOnce(const std::string& path, const char* what);

    // Music streams from its file while it plays, so the stream stays ours
    // (SDL_mixer also loses it on some failures when it owns it).
    struct OpenMusic {
        Mix_Music* music = nullptr;
        SDL_RWops* stream = nullptr;
        OpenMusic() = default;
        OpenMusic(Mix_Music* m, SDL_RWops* s) : music(m), stream(s) {}
        OpenMusic(OpenMusic&& o) noexcept
            : music(std::exchange(o.music, nullptr)), stream(std::exchange(o.stream, nullptr)) {}
        OpenMusic& operator=(OpenMusic&&) = delete;
        OpenMusic(const OpenMusic&) = delete;
        ~OpenMusic();
    };
    struct FreeChunk {
        void operator()(Mix_Chunk* c) const;
    };
    bool open_ = false;
    std::map<std::string, OpenMusic> music_;  // null music: unplayable
    std::map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;
    std::vector<unsigned> channelOwner_ = std::vector<unsigned>(kChannels, 0);
    std::set<std::string> reported_;
};

}  // namespace engine::sdl
