#pragma once
// Engine services the game reaches by name: notifications, the settings store,
// audio, files, logging and the event trace, the processor clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Ref.h"

namespace engine {

// ---- notification centre -------------------------------------------------
// Observers by name, delivered synchronously inside the post, in registration
// order. An observer removed during a post is not called afterwards.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;
    void addObserver(Ref* target, const std::string& name, Handler handler);
    void removeObserver(Ref* target, const std::string& name);
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    static NotificationCenter& instance();

private:
    struct Observer {
        Ref* target;
        std::string name;
        Handler handler;
        bool removed = false;
        std::uint64_t serial;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    std::uint64_t serial_ = 0;
};

// ---- key-value settings store ---------------------------------------------
// Kept in "UserDefault.xml" in the writable directory. Every write is saved at
// once through a temporary file and a rename, so a kill at any moment leaves
// the old or the new file, never a broken one. An unreadable file counts as
// empty (and is logged once).
class UserDefault {
public:
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void flush();
    std::string filePath() const;
    static UserDefault& instance();

private:
    void load();
    void save();
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

// ---- audio -----------------------------------------------------------------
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

// ---- files -------------------------------------------------------------------
class FileUtils {
public:
    std::string getWritablePath() const;  // ends with a separator
    void setWritablePath(const std::string& dir);
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // Full path of a resource name, or "" when there is no such file.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    static FileUtils& instance();

private:
    std::string writable_, resourceRoot_;
};

// ---- log, trace, message box --------------------------------------------------
// The event trace: one line per event ("status 6", "effect AWP1.mp3",
// "music bkMusic.mp3", "music stop", "log TEXT", "scene LSGameViewLayer").
class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;
    static void setSink(Sink sink);
    static void emit(const std::string& kind, const std::string& text = {});
};

// The platform log: printf-style, one line; also traced as "log TEXT".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The assertion message box; logged as "TITLE: MESSAGE" where no dialog exists.
void messageBox(const std::string& message, const std::string& title);

// ---- processor clock ----------------------------------------------------------
// Processor time in microseconds, like clock() on the target. In simulated
// mode (headless runs, tests) it advances with the frames, so touch timing is
// deterministic; tests may also set it.
class Clock {
public:
    static long processorMicros();
    static void setSimulated(bool simulated);
    static bool isSimulated();
    static void advance(double seconds);  // simulated mode only
    static void setMicros(long micros);   // simulated mode only
};

}  // namespace engine
