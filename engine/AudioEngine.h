#pragma once
// The game's audio interface; the sound backend's hooks are in Backend.h.
#include <memory>
#include <set>
#include <string>

#include "Backend.h"

namespace engine {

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
    void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioEngine& instance();

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false;
    unsigned nextEffectId_ = 1;
    std::set<std::string> reportedMissing_;
    bool playable(const std::string& file, std::string& path);
};

}  // namespace engine
