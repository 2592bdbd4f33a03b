#pragma once
// The game's audio interface and what a sound backend implements.
#include <memory>
#include <set>
#include <string>

namespace engine {

// What a sound backend implements (SDL_mixer, or silence).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void shutdown() = 0;
};

// The game's audio interface. Names are resource names ("bkMusic.mp3"); every
// call is traced ("music NAME", "effect NAME", ...) before it reaches the backend.
class AudioEngine {
public:
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    const std::string& currentMusic() const { return music_; }
    unsigned playEffect(const std::string& file, bool loop = false);  // ids start at 1
    void stopEffect(unsigned id);
    void stopAllEffects();
    void end();
    // The new backend plays the current background music, if any, from its start.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioEngine& instance();

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false, musicLoops_ = false;
    unsigned nextEffectId_ = 1;
    std::set<std::string> reportedMissing_;
    bool playable(const std::string& file, std::string& path);
};

}  // namespace engine
