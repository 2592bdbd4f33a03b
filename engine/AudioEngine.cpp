/*
 * Turns the game's sound calls into backend calls and remembers which music the game wants. Each
 * file name is first resolved to a path, and a name that resolves to nothing never reaches the
 * backend. The music name and its playing and paused flags are kept even without a backend, so
 * that setBackend can catch up later. Effects are not remembered, so one asked for without a
 * backend is lost.
 */
#include "AudioEngine.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"

namespace engine {

// Fills path even when it returns false for want of a backend, and playBackgroundMusic relies on
// that. The insert reports true only for a new name, so a missing file is logged once.
bool AudioEngine::playable(const std::string& file, std::string& path) {
    path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        if (reportedMissing_.insert(file).second) log("missing sound file %s", file.c_str());
        return false;
    }
    return backend_ != nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path;
    if (playable(file, path)) backend_->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Trace::emit("music", file);
    music_ = file;
    musicLoops_ = loop;
    musicPaused_ = false;
    std::string path;
    const bool toBackend = playable(file, path);
    musicPlaying_ = !path.empty();
    if (toBackend) backend_->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic() {
    Trace::emit("music", "stop");
    musicPlaying_ = musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    Trace::emit("music", "pause");
    if (musicPlaying_) musicPaused_ = true;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Trace::emit("music", "resume");
    musicPaused_ = false;
    if (backend_) backend_->resumeMusic();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    Trace::emit("effect", file);
    // An id is used up even when nothing plays, so ids do not repeat until the counter wraps.
    const unsigned id = nextEffectId_++;
    std::string path;
    if (playable(file, path)) backend_->playEffect(id, path, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::end() {
    if (backend_) backend_->shutdown();
    backend_.reset();
    musicPlaying_ = musicPaused_ = false;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->shutdown();
    backend_ = std::move(backend);
    // A device that comes up late (opened off the launch's way) takes up
    // the music where the game left it.
    std::string path;
    if (!backend_ || !musicPlaying_ || !playable(music_, path)) return;
    backend_->playMusic(path, musicLoops_);
    if (musicPaused_) backend_->pauseMusic();
}

AudioEngine& AudioEngine::instance() { return Director::instance().getAudioEngine(); }

}  // namespace engine
