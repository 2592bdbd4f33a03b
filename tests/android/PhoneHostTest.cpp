// The phone's library driven by the host app's own Java classes in a real
// JVM, only through the entry points a phone calls: the activity is created,
// its renderer is called as the GL thread would, touches and the back key go
// through its GL view. The few Android classes the host uses are test-only
// stand-ins (tests/android/framework): the UI thread is a thread of their
// own, the package's assets a folder, the vibrator and the log record.
#include <dlfcn.h>
#include <unistd.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <jni.h>
#include <sqlite3.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestJvm.h"
namespace {

// The phone's files directory, fresh for the process (one VM per process)
// and removed when the process ends.
class FilesDir {
public:
    FilesDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-phone-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~FilesDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    FilesDir(const FilesDir&) = delete;
    FilesDir& operator=(const FilesDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& filesDir() {
    static const FilesDir dir;
    return dir.path();
}

JNIEnv* vmEnv() {
    static JNIEnv* env = [] {
        JavaVM* vm = testjvm::create({
            std::string("-Djava.class.path=") + PHONE_CLASSES,
            std::string("-Djava.library.path=") + PHONE_LIBRARY_DIR,
            std::string("-Dstandin.assets=") + DUNMARROW_ASSET_DIR,
            "-Dstandin.files=" + filesDir(),
        });
        JNIEnv* created = nullptr;
        if (vm) vm->GetEnv(reinterpret_cast<void**>(&created), JNI_VERSION_1_6);
        return created;
    }();
    return env;
}

// Phone.method(args...) with the given JNI signature; a Java exception fails the test.
template <class... Args>
void phone(const char* method, const char* signature, Args... args) {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    ASSERT_NE(cls, nullptr);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr) << method;
    env->CallStaticVoidMethod(cls, id, args...);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        FAIL() << "Phone." << method << " threw";
    }
    env->DeleteLocalRef(cls);
}

std::string phoneString(const char* method) {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    jmethodID id = env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    std::string result;
    if (text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        result = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return result;
}

// True when the frames are drawn (a GLES 2.0 context exists).
bool surfaceCreated() {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    const bool drawn = env->CallStaticBooleanMethod(cls, env->GetStaticMethodID(cls, "surfaceCreated", "()Z"));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Phone.surfaceCreated threw";
    }
    env->DeleteLocalRef(cls);
    return drawn;
}

void frames(int n) { phone("frames", "(I)V", static_cast<jint>(n)); }

int phoneInt(const char* method) {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    const jint value = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, method, "()I"));
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return value;
}

bool phoneBool(const char* method, const char* signature = "()Z", jint a = 0, jint b = 0) {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    const bool value = env->CallStaticBooleanMethod(cls, env->GetStaticMethodID(cls, method, signature), a, b);
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return value;
}

// A key as the system delivers it; true when the host consumed it.
bool key(int code, int repeat = 0) {
    const bool consumed = phoneBool("key", "(II)Z", code, repeat);
    frames(2);
    return consumed;
}

// What the process writes to its standard error while this lives: the
// native layer's log lines (liblog writes them there on the desktop).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(STDERR_FILENO);
        if (file_) dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        if (file_) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string text() const {
        std::fflush(stderr);
        if (!file_) return {};
        std::rewind(file_);
        std::string all;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) all += static_cast<char>(c);
        return all;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};
void tap(float x, float y) { phone("tap", "(FF)V", static_cast<jfloat>(x), static_cast<jfloat>(y)); }
void back() {
    phone("back", "()V");
    frames(3);
}

// The host's log lines that report a status code, as their codes.
std::vector<int> loggedCodes() {
    std::vector<int> codes;
    std::istringstream lines(phoneString("hostLog"));
    const std::string prefix = "player status ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) codes.push_back(std::stoi(line.substr(prefix.size())));
    return codes;
}

int sqlInt(const std::string& query) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2((filesDir() + "/User.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

std::vector<unsigned char> frameRgb() {
    JNIEnv* env = vmEnv();
    jclass cls = env->FindClass("com/Quillfern/Dunmarrow/Phone");
    auto bytes =
        static_cast<jbyteArray>(env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "frame", "()[B")));
    std::vector<unsigned char> rgb;
    if (bytes) {
        rgb.resize(static_cast<std::size_t>(env->GetArrayLength(bytes)));
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(rgb.size()), reinterpret_cast<jbyte*>(rgb.data()));
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(cls);
    return rgb;
}

// The desktop program's screenshot, through the same GLES 2.0 renderer, after
// the same script of touches on a fresh data directory; RGB.
std::vector<unsigned char> desktopScreenshot(const std::string& script, int& width, int& height) {
    const std::string dir = filesDir() + "-desktop";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/shot.png";
    const std::string command = std::string(DESKTOP_PROGRAM) + " --headless --renderer gles2 --seed 7 --data-dir " +
                                dir + " --script - > /dev/null 2>&1";
    FILE* in = popen(command.c_str(), "w");
    if (!in) return {};
    std::fputs((script + "screenshot " + png + "\nquit\n").c_str(), in);
    if (pclose(in) != 0) return {};
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (!pixels) return {};
    std::vector<unsigned char> rgb(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(pixels);
    std::filesystem::remove_all(dir);
    return rgb;
}

// Share of the pixels whose channels differ by more than `tolerance`.
double differingShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++differing;
                break;
            }
    const std::size_t pixels = a.size() / 3;
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

void keepPicture(const std::string& name, const std::vector<unsigned char>& rgb, int width, int height) {
    const std::string path = std::filesystem::temp_directory_path() / ("dunmarrow-phone-" + name + ".png");
    stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    std::printf("kept %s\n", path.c_str());
}

// A 1200 x 720 phone: every touch is scaled by 1.5 and flipped on its way in.
constexpr int kWidth = 1200, kHeight = 720;

TEST(PhoneHost, EveryNativeMethodOfTheHostIsExported) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    void* library = dlopen((std::string(PHONE_LIBRARY_DIR) + "/libdunmarrow.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the activity loads the library";
    // javac -h wrote one declaration per native method; the library was
    // compiled against them, so a mismatched signature does not build.
    int checked = 0;
    const std::regex declaration(R"(JNICALL (Java_\w+))");
    for (const auto& header : std::filesystem::directory_iterator(PHONE_JNI_HEADERS)) {
        std::ifstream in(header.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it, ++checked)
            EXPECT_NE(dlsym(library, (*it)[1].str().c_str()), nullptr) << (*it)[1];
    }
    EXPECT_GE(checked, 11);
    dlclose(library);
}

TEST(PhoneHost, PlaysTheOpeningScreensAsAPhoneWould) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    EXPECT_EQ(phoneString("hostLog"), "") << "nothing runs before the surface exists";
    surfaceCreated();
    frames(120);  // the story types itself
    EXPECT_TRUE(loggedCodes().empty());

    tap(400, 240);  // cuts the story short: the opening screen grows in
    frames(80);
    tap(670, 50);  // options: the settings screen
    frames(3);
    tap(425, 168);  // vibration off: no code
    frames(3);
    tap(425, 168);  // and on again: the phone shakes once
    frames(3);
    back();  // back to the opening screen
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(phoneString("vibrations"), "1000 ms on standin-ui") << "vibration is UI work";

    back();  // on the opening screen the host hears of the back key
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 3, 2, 1}));

    // The first launch wrote the save into the host's files directory.
    EXPECT_EQ(sqlInt("select count(*) from weaponInfo"), 11);
    EXPECT_EQ(sqlInt("select money from gameInfo"), 20000);
    EXPECT_TRUE(std::filesystem::exists(filesDir() + "/UserDefault.xml"));
}

TEST(PhoneHost, ASecondFingerPressesAButtonWhileTheFirstIsHeld) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    surfaceCreated();
    frames(120);
    tap(400, 240);
    frames(80);
    // The host's pointers 3 and 7 are the engine's touches 0 and 1.
    phone("secondFingerTap", "(FFFF)V", 100.0f, 100.0f, 670.0f, 50.0f);
    frames(3);
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 3})) << "options pressed by the second finger";
}

TEST(PhoneHost, GoingAwayPausesTheMusicAndANewContextCarriesOn) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    surfaceCreated();
    frames(5);
    EXPECT_EQ(phoneString("soundEvents").rfind("music bkMusic.mp3,music looping,focus requested,music start", 0), 0u);
    tap(400, 240);
    frames(80);
    EXPECT_NE(phoneString("soundEvents").find("stop"), std::string::npos) << "the story's typing stops";

    phone("pause", "()V");  // the context is lost while away
    EXPECT_EQ(phoneString("soundEvents"), "music pause,focus abandoned");
    phone("resume", "()V");
    surfaceCreated();  // a new context: no second launch
    frames(5);
    EXPECT_EQ(phoneString("soundEvents"), "focus requested,music start");
    back();
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 1})) << "the same opening screen, not a second story";
}

TEST(PhoneHost, DrawsTheDesktopsPictureAndTheSameAfterANewContext) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(800), static_cast<jint>(480));
    if (!surfaceCreated()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
    frames(120);
    tap(400, 240);
    frames(100);  // the opening screen has grown in and stands still
    const std::vector<unsigned char> before = frameRgb();
    ASSERT_EQ(before.size(), 800u * 480u * 3u);
    // Not a black frame that would match anything black: the screen is drawn.
    EXPECT_GT(std::count_if(before.begin(), before.end(), [](unsigned char c) { return c > 40; }),
              static_cast<long>(before.size() / 10));

    phone("pause", "()V");
    phone("resume", "()V");
    ASSERT_TRUE(surfaceCreated());
    frames(3);
    const std::vector<unsigned char> after = frameRgb();
    EXPECT_TRUE(before == after) << "the picture after the new context differs";

    // The desktop at the same moment through the same renderer: the story
    // cut short, the opening screen standing. It has no labels, so the two
    // pictures are the same to the pixel.
    int width = 0, height = 0;
    const std::vector<unsigned char> desktop = desktopScreenshot("wait 2\ntap 400 240\nwait 2\n", width, height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 480);
    const double share = differingShare(desktop, before, 8);
    std::printf("phone and desktop differ in %.3f%% of the pixels\n", 100 * share);
    if (share > 0.01 || std::getenv("DUNMARROW_KEEP_PICTURES")) {
        keepPicture("phone", before, 800, 480);
        keepPicture("desktop", desktop, 800, 480);
    }
    EXPECT_LE(share, 0.01);

    // A screen full of labels: the phone's text sits where the desktop's does.
    tap(600, 150);  // continue without a gun: the shop
    frames(10);
    const std::vector<unsigned char> shop = frameRgb();
    const std::vector<unsigned char> desktopShop =
        desktopScreenshot("wait 2\ntap 400 240\nwait 2\ntap 600 150\nframes 10\n", width, height);
    const double textShare = differingShare(desktopShop, shop, 8);
    std::printf("in the shop they differ in %.3f%% of the pixels\n", 100 * textShare);
    if (textShare > 0.03 || std::getenv("DUNMARROW_KEEP_PICTURES")) {
        keepPicture("phone-shop", shop, 800, 480);
        keepPicture("desktop-shop", desktopShop, 800, 480);
    }
    EXPECT_LE(textShare, 0.03) << "glyph edges only";
}

void sendStatus(int code) {
    JNIEnv* env = vmEnv();
    jclass host = env->FindClass("com/Quillfern/Dunmarrow/Dunmarrow");
    env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "callBackPlayerStatus", "(I)V"),
                              static_cast<jint>(code));
    EXPECT_FALSE(env->ExceptionCheck()) << code;
    env->ExceptionClear();
    env->DeleteLocalRef(host);
}

TEST(PhoneHost, TheHostShakesLeavesSharesAndLogsAsEachCodeSays) {
    ASSERT_NE(vmEnv(), nullptr);
    sendStatus(6);  // no activity yet: nothing to tell, nothing breaks
    EXPECT_EQ(phoneString("hostLog"), "");
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    for (const int code : {10500, 7, 11000, 10, 1}) sendStatus(code);
    EXPECT_EQ(phoneString("vibrations"), "500 ms on standin-ui,1000 ms on standin-ui");
    EXPECT_EQ(loggedCodes(), (std::vector<int>{7, 10, 1}));
    // Share is the platform's share sheet, back on the opening screen leaves
    // the game; both are UI work.
    const std::string done = phoneString("activityDone");
    EXPECT_EQ(done.rfind("started android.intent.action.CHOOSER [android.intent.action.SEND text/plain "
                         "android.intent.extra.TEXT=Dunmarrow",
                         0),
              0u)
        << done;
    EXPECT_NE(done.find("] on standin-ui,moved to the back on standin-ui"), std::string::npos) << done;
}

TEST(PhoneHost, TheGameHasTheWholeScreenAndKeepsItsContextWhileAway) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    constexpr jint kFullscreen = 0x400, kKeepScreenOn = 0x80;
    EXPECT_EQ(phoneInt("windowFlags") & (kFullscreen | kKeepScreenOn), kFullscreen | kKeepScreenOn);
    constexpr int kImmersiveSticky = 0x1000, kHideNavigation = 0x2, kHideStatus = 0x4;
    constexpr int kHidden = kImmersiveSticky | kHideNavigation | kHideStatus;
    EXPECT_EQ(phoneInt("systemUi") & kHidden, kHidden);
    phone("showSystemBars", "()V");  // a swipe from the edge, a dialog
    phone("windowFocus", "(Z)V", static_cast<jboolean>(JNI_FALSE));
    EXPECT_EQ(phoneInt("systemUi") & kHidden, 0);
    phone("windowFocus", "(Z)V", static_cast<jboolean>(JNI_TRUE));
    EXPECT_EQ(phoneInt("systemUi") & kHidden, kHidden) << "hidden again once the game has the focus";

    constexpr int kMusicStream = 3;
    EXPECT_EQ(phoneInt("volumeStream"), kMusicStream) << "the volume keys set the game's loudness";
    EXPECT_TRUE(phoneBool("preservesContext"));
}

// The opening screen after the story was cut short.
void openingScreen() {
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    surfaceCreated();
    frames(120);
    tap(400, 240);
    frames(80);
}

TEST(PhoneHost, OnlyTheBackKeyIsTheGamesAndAHeldOnePressesOnce) {
    ASSERT_NE(vmEnv(), nullptr);
    openingScreen();
    constexpr int kBack = 4, kVolumeUp = 24, kVolumeDown = 25, kMenu = 82;
    for (const int other : {kVolumeUp, kVolumeDown, kMenu})
        EXPECT_FALSE(key(other)) << other << " goes on to the system";
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2}));

    EXPECT_TRUE(key(kBack));
    EXPECT_TRUE(key(kBack, 1)) << "a repeat is still the game's";
    EXPECT_TRUE(key(kBack, 2));
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 1})) << "held down, back is pressed once";
    EXPECT_EQ(phoneString("activityDone"), "moved to the back on standin-ui");

    // Android 13 and later report the back gesture apart from the key.
    EXPECT_TRUE(phoneBool("backGesture"));
    frames(2);
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 1, 1}));
}

TEST(PhoneHost, ATouchBegunWhileAwayNeverReachesTheGame) {
    ASSERT_NE(vmEnv(), nullptr);
    openingScreen();
    constexpr jint kDown = 0, kUp = 1;
    phone("pause", "()V");
    phone("touch", "(IFF)V", kDown, 670.0f, 50.0f);  // on options, while the app is away
    phone("resume", "()V");
    frames(2);
    phone("touch", "(IFF)V", kUp, 670.0f, 50.0f);
    frames(3);
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2})) << "half a touch presses nothing";
    tap(670, 50);
    frames(3);
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 3})) << "the next whole touch does";
}

TEST(PhoneHost, NoPictureIsDecodedOrUploadedDuringABattle) {
    ASSERT_NE(vmEnv(), nullptr);
    phone("launch", "(II)V", static_cast<jint>(kWidth), static_cast<jint>(kHeight));
    if (!surfaceCreated()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
    frames(120);
    tap(400, 240);
    frames(80);
    // A gun bought in the shop, then the lobby's level 1.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{600, 150}, {635, 250}, {635, 250}, {50, 450}})
        tap(x, y);
    tap(550, 250);
    {
        const StderrCapture log;
        phoneInt("worstFrameMicros");
        tap(190, 305);  // the battle: its first frame and three seconds of play
        frames(180);
        const std::string lines = log.text();
        EXPECT_EQ(lines.find("on first use"), std::string::npos) << lines;
    }
    // Figures only: frame times are for the benchmarks, not for a test.
    std::printf("the longest frame of the battle took %d us\n", phoneInt("worstFrameMicros"));
    tap(400, 458);  // the pause menu, and continue
    frames(10);
    tap(400, 240);
    frames(10);
    EXPECT_EQ(loggedCodes(), (std::vector<int>{2, 4, 2, 5, 6, 7, 6}));
}

}  // namespace
