#pragma once
// Sound on the phone: the engine's audio calls handed to the host's small
// player class (com.Quillfern.Dunmarrow.DunmarrowSound: a SoundPool for
// effects, a MediaPlayer for the music), which opens the files out of the
// app's package by the names the engine resolved.
#include <jni.h>

#include <functional>
#include <string>

#include "engine/AudioEngine.h"

namespace dunmarrow::android {

inline constexpr const char* kSoundClass = "com/Quillfern/Dunmarrow/DunmarrowSound";

class JavaSound : public engine::AudioBackend {
public:
    using EnvProvider = std::function<JNIEnv*()>;
    // Looks the player class up once, on the calling thread (the host's GL
    // thread, whose class loader knows the app's classes). Without it every
    // call does nothing; one line is logged.
    explicit JavaSound(EnvProvider env);
    ~JavaSound() override;
    JavaSound(const JavaSound&) = delete;
    JavaSound& operator=(const JavaSound&) = delete;

    bool isConnected() const { return player_ != nullptr; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void shutdown() override;

private:
    struct Methods {
        jmethodID preloadMusic{}, playMusic{}, stopMusic{}, pauseMusic{}, resumeMusic{};
        jmethodID playEffect{}, stopEffect{}, stopAllEffects{}, end{};
    };
    template <class... Args>
    void call(jmethodID method, Args... args);
    // Calls `each(env, name)` with the name as a Java string.
    template <class Each>
    void withName(const std::string& name, Each each);

    EnvProvider env_;
    jclass player_ = nullptr;  // a global reference
    Methods methods_;
    bool ended_ = false;
};

}  // namespace dunmarrow::android
