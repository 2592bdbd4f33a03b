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

    // DunmarrowSound.init(new AssetManager(folder)), as the activity does.
    static void initPlayer(const char* folder) {
        JNIEnv* e = env();
        jclass assets = e->FindClass("android/content/res/AssetManager");
        jobject manager =
            e->NewObject(assets, e->GetMethodID(assets, "<init>", "(Ljava/lang/String;)V"), e->NewStringUTF(folder));
        jclass player = e->FindClass("com/Quillfern/Dunmarrow/DunmarrowSound");
        e->CallStaticVoidMethod(player, e->GetStaticMethodID(player, "init", "(Landroid/content/res/AssetManager;)V"),
                                manager);
        ASSERT_FALSE(e->ExceptionCheck());
    }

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
    EXPECT_EQ(events(), "music looping,music start") << "the preloaded player is the one that plays";
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_EQ(events(), "music pause,music start");
    audio().playBackgroundMusic("bkMusic2.mp3", false);
    EXPECT_EQ(events(), "music stop,music release,music bkMusic2.mp3,music start");
    audio().stopBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_EQ(events(), "music stop,music release") << "nothing resumes after a stop";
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
    EXPECT_EQ(events(), "stop 100,release");
    audio().playEffect("AWP1.mp3");
    EXPECT_EQ(events(), "");
}

}  // namespace
