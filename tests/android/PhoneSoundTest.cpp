// Sound on the phone: the engine's audio calls through the JNI bridge into
// the host's player class, running in a real JVM over stand-ins of the
// platform's SoundPool and MediaPlayer that record what they are asked.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "AssetManagerSource.h"
#include "AssetManagerStandIn.h"
#include "HostBridge.h"
#include "JavaSound.h"
#include "TestJvm.h"
#include "engine/Engine.h"

using dunmarrow::android::JavaSound;

namespace {

JavaVM* soundVm() {
    static JavaVM* vm = testjvm::create({std::string("-Djava.class.path=") + PHONE_CLASSES});
    return vm;
}

JNIEnv* env() { return dunmarrow::android::envForThisThread(soundVm()); }

class PhoneSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(soundVm(), nullptr);
        engine::Director::reset();
        // As on the phone: the engine hands the player names inside the package.
        engine::FileUtils::instance().setAssetSource(
            std::make_unique<dunmarrow::android::AssetManagerSource>(standin::assetManagerFor(DUNMARROW_ASSET_DIR)));
        engine::Trace::setSink([this](const std::string& line) { trace.push_back(line); });
        initPlayer(DUNMARROW_ASSET_DIR);
        auto bridge = std::make_unique<JavaSound>(env);
        ASSERT_TRUE(bridge->isConnected());
        engine::AudioEngine::instance().setBackend(std::move(bridge));
        events();  // whatever an earlier case left
    }
    void TearDown() override {
        engine::Director::reset();
        engine::Trace::setSink(nullptr);
    }

    // DunmarrowSound.init(new AssetManager(folder), new AudioManager()), as the activity does.
    static void initPlayer(const char* folder) {
        JNIEnv* e = env();
        jclass assets = e->FindClass("android/content/res/AssetManager");
        jobject manager =
            e->NewObject(assets, e->GetMethodID(assets, "<init>", "(Ljava/lang/String;)V"), e->NewStringUTF(folder));
        jclass audioClass = e->FindClass("android/media/AudioManager");
        jobject audio = e->NewObject(audioClass, e->GetMethodID(audioClass, "<init>", "()V"));
        e->CallStaticVoidMethod(
            player(),
            e->GetStaticMethodID(player(), "init", "(Landroid/content/res/AssetManager;Landroid/media/AudioManager;)V"),
            manager, audio);
        ASSERT_FALSE(e->ExceptionCheck());
    }

    static jclass player() { return env()->FindClass("com/Quillfern/Dunmarrow/DunmarrowSound"); }

    // What the activity starts at launch on a thread of its own, here on this one.
    static void preloadEffects() {
        JNIEnv* e = env();
        e->CallStaticVoidMethod(player(), e->GetStaticMethodID(player(), "preloadEffects", "()V"));
        ASSERT_FALSE(e->ExceptionCheck());
    }

    // Another app takes the audio focus or gives it back.
    static void focusChange(int change) {
        JNIEnv* e = env();
        jclass audioClass = e->FindClass("android/media/AudioManager");
        e->CallStaticVoidMethod(audioClass, e->GetStaticMethodID(audioClass, "changeFocus", "(I)V"),
                                static_cast<jint>(change));
    }
    static constexpr int kFocusGain = 1, kFocusLossTransient = -2;

    static void completeLoads() {
        JNIEnv* e = env();
        jclass pool = e->FindClass("android/media/SoundPool");
        e->CallStaticVoidMethod(pool, e->GetStaticMethodID(pool, "completeLoads", "()V"));
    }

    // What the pool and the media player were asked since the last look.
    static std::string events() {
        JNIEnv* e = env();
        jclass pool = e->FindClass("android/media/SoundPool");
        auto text = static_cast<jstring>(
            e->CallStaticObjectMethod(pool, e->GetStaticMethodID(pool, "events", "()Ljava/lang/String;")));
        const char* chars = e->GetStringUTFChars(text, nullptr);
        std::string result = chars;
        e->ReleaseStringUTFChars(text, chars);
        return result;
    }

    engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }
    std::vector<std::string> trace;
};

TEST_F(PhoneSound, EffectsPlayOnceLoadedAndStopByTheEnginesIds) {
    const unsigned shot = audio().playEffect("AWP1.mp3");
    EXPECT_EQ(events(), "load AWP1.mp3 as 1") << "the pool has not loaded it yet";
    completeLoads();
    EXPECT_EQ(events(), "play 1 as 100");

    const unsigned second = audio().playEffect("AWP1.mp3");
    const unsigned ticking = audio().playEffect("clockTick.mp3", true);
    completeLoads();
    EXPECT_EQ(events(), "play 1 as 101,load clockTick.mp3 as 2,play 2 looping as 102");
    EXPECT_NE(shot, second);

    audio().stopEffect(second);
    audio().stopEffect(9999);  // never played: nothing
    EXPECT_EQ(events(), "stop 101");
    audio().stopAllEffects();
    EXPECT_EQ(events(), "stop 100,stop 102");
    audio().stopEffect(ticking);
    EXPECT_EQ(events(), "") << "a stream is stopped once";
}

TEST_F(PhoneSound, AnEffectStoppedBeforeItLoadedNeverPlays) {
    const unsigned id = audio().playEffect("Grenade.mp3");
    audio().playEffect("Pistol1.mp3");
    audio().stopEffect(id);
    completeLoads();
    EXPECT_EQ(events(), "load Grenade.mp3 as 1,load Pistol1.mp3 as 2,play 2 as 100");
    audio().playEffect("LoadBullet.mp3");
    audio().stopAllEffects();
    completeLoads();
    EXPECT_EQ(events(), "load LoadBullet.mp3 as 3,stop 100") << "stopping all drops what waits for its load";
}

TEST_F(PhoneSound, MusicLoopsPausesResumesAndStops) {
    audio().preloadBackgroundMusic("bkMusic.mp3");
    EXPECT_EQ(events(), "music bkMusic.mp3");
    audio().playBackgroundMusic("bkMusic.mp3", true);
    EXPECT_EQ(events(), "music looping,focus requested,music start") << "the preloaded player is the one that plays";
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_EQ(events(), "music pause,focus abandoned,focus requested,music start");
    audio().playBackgroundMusic("bkMusic2.mp3", false);
    EXPECT_EQ(events(), "music stop,music release,music bkMusic2.mp3,focus requested,music start");
    audio().stopBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_EQ(events(), "music stop,music release,focus abandoned") << "nothing resumes after a stop";
}

TEST_F(PhoneSound, TheMusicWaitsWhileAnotherAppHoldsTheFocus) {
    audio().playBackgroundMusic("bkMusic.mp3", true);
    events();
    focusChange(kFocusLossTransient);  // a call comes in
    EXPECT_EQ(events(), "music pause");
    focusChange(kFocusGain);
    EXPECT_EQ(events(), "music start") << "back where it was once the call ends";

    // Gone to the background while the focus was away: the focus coming back
    // does not start the music behind the player's back.
    focusChange(kFocusLossTransient);
    audio().pauseBackgroundMusic();
    focusChange(kFocusGain);
    EXPECT_EQ(events(), "music pause,focus abandoned");
    audio().resumeBackgroundMusic();
    EXPECT_EQ(events(), "focus requested,music start");
}

TEST_F(PhoneSound, EveryEffectIsLoadedAtLaunchAndTheFirstShotPlaysAtOnce) {
    preloadEffects();
    const std::string loaded = events();
    EXPECT_NE(loaded.find("load Grenade.mp3 as"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("load AWP1.mp3 as"), std::string::npos);
    EXPECT_EQ(loaded.find("bkMusic"), std::string::npos) << "the music is no effect";
    completeLoads();
    audio().playEffect("Grenade.mp3");
    const std::string played = events();
    EXPECT_EQ(played.rfind("play ", 0), 0u) << "no load, no wait: " << played;
}

TEST_F(PhoneSound, OnlyTheStreamsThePoolCanPlayAreKept) {
    audio().playEffect("AWP1.mp3");
    completeLoads();
    for (int i = 0; i < 11; ++i) audio().playEffect("AWP1.mp3", true);
    events();
    // Twelve started, the pool plays eight: the four oldest were ended as the
    // newer ones came and are not stopped again.
    audio().stopAllEffects();
    EXPECT_EQ(events(), "stop 104,stop 105,stop 106,stop 107,stop 108,stop 109,stop 110,stop 111");
}

TEST_F(PhoneSound, AMissingSoundIsLoggedOnceAndNeverReachesThePlayer) {
    audio().playEffect("nowhere.mp3");
    audio().playEffect("nowhere.mp3");
    audio().playBackgroundMusic("nomusic.mp3", true);
    EXPECT_EQ(events(), "");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "log missing sound file nowhere.mp3"), 1);
}

TEST_F(PhoneSound, AfterTheEndNothingPlays) {
    audio().playEffect("AWP1.mp3");
    completeLoads();
    events();
    audio().end();
    EXPECT_EQ(events(), "stop 100,focus abandoned,release");
    audio().playEffect("AWP1.mp3");
    EXPECT_EQ(events(), "");
}

}  // namespace
