/*
 * Forwards audio requests as static calls on a Java class that the constructor looks up once.
 * Requests without a name go through call, those with one through withName, which makes the Java
 * string and releases it afterwards. Both do nothing while player_ is null or once shutdown has
 * set ended_, and both clear an exception the Java side threw so that it cannot disturb the next
 * JNI call.
 */
#include "JavaSound.h"

#include <utility>

#include "engine/Services.h"

namespace dunmarrow::android {

namespace {

bool dropException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

JavaSound::JavaSound(EnvProvider env) : env_(std::move(env)) {
    JNIEnv* e = env_ ? env_() : nullptr;
    if (!e) return;
    jclass local = e->FindClass(kSoundClass);
    if (!local) {
        e->ExceptionClear();
        engine::log("JNI: sound player %s not found; the game is silent", kSoundClass);
        return;
    }
    const struct {
        jmethodID* slot;
        const char* name;
        const char* signature;
    } wanted[] = {
        {&methods_.preloadMusic, "preloadMusic", "(Ljava/lang/String;)V"},
        {&methods_.playMusic, "playMusic", "(Ljava/lang/String;Z)V"},
        {&methods_.stopMusic, "stopMusic", "()V"},
        {&methods_.pauseMusic, "pauseMusic", "()V"},
        {&methods_.resumeMusic, "resumeMusic", "()V"},
        {&methods_.playEffect, "playEffect", "(ILjava/lang/String;Z)V"},
        {&methods_.stopEffect, "stopEffect", "(I)V"},
        {&methods_.stopAllEffects, "stopAllEffects", "()V"},
        {&methods_.end, "end", "()V"},
    };
    for (const auto& w : wanted) {
        *w.slot = e->GetStaticMethodID(local, w.name, w.signature);
        if (!*w.slot) {
            e->ExceptionClear();
            engine::log("JNI: sound player has no %s%s; the game is silent", w.name, w.signature);
            e->DeleteLocalRef(local);
            return;
        }
    }
    // Local references end when the native call returns to Java, so later frames need a global
    // one. It is set only after every lookup succeeded: a non-null player_ means all method IDs
    // are filled.
    player_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
}

// The class reference is left to the VM: the player lives as long as the
// process, and at its end the VM may be gone before the engine is.
JavaSound::~JavaSound() = default;

template <class... Args>
void JavaSound::call(jmethodID method, Args... args) {
    if (!player_ || ended_) return;
    // A JNIEnv belongs to one thread, so it is asked for on each call. A non-null player_ already
    // proves that env_ holds a function.
    JNIEnv* e = env_();
    if (!e) return;
    e->CallStaticVoidMethod(player_, method, args...);
    if (dropException(e)) engine::log("JNI: the sound player threw");
}

template <class Each>
void JavaSound::withName(const std::string& name, Each each) {
    if (!player_ || ended_) return;
    JNIEnv* e = env_();
    if (!e) return;
    jstring text = e->NewStringUTF(name.c_str());
    if (!text) {
        dropException(e);
        return;
    }
    each(e, text);
    if (dropException(e)) engine::log("JNI: the sound player threw on %s", name.c_str());
    // Released at once, or a frame that starts many effects would pile up local references.
    e->DeleteLocalRef(text);
}

void JavaSound::preloadMusic(const std::string& path) {
    withName(path, [this](JNIEnv* e, jstring name) { e->CallStaticVoidMethod(player_, methods_.preloadMusic, name); });
}

void JavaSound::playMusic(const std::string& path, bool loop) {
    withName(path, [this, loop](JNIEnv* e, jstring name) {
        e->CallStaticVoidMethod(player_, methods_.playMusic, name, static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE));
    });
}
void JavaSound::stopMusic() { call(methods_.stopMusic); }
void JavaSound::pauseMusic() { call(methods_.pauseMusic); }
void JavaSound::resumeMusic() { call(methods_.resumeMusic); }

void JavaSound::playEffect(unsigned id, const std::string& path, bool loop) {
    withName(path, [this, id, loop](JNIEnv* e, jstring name) {
        // Ids above 2147483647 arrive negative, 4294967295 as -1; stopEffect casts the same way,
        // so both name the same effect.
        e->CallStaticVoidMethod(player_, methods_.playEffect, static_cast<jint>(id), name,
                                static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE));
    });
}

void JavaSound::stopEffect(unsigned id) { call(methods_.stopEffect, static_cast<jint>(id)); }
void JavaSound::stopAllEffects() { call(methods_.stopAllEffects); }

void JavaSound::shutdown() {
    // Must come before the flag, since call returns early once ended_ is true. A second shutdown
    // therefore sends nothing.
    call(methods_.end);
    ended_ = true;
}

}  // namespace dunmarrow::android
