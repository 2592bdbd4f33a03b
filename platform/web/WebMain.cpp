// The page's entry points. The page's script (shell/dunmarrow.js) loads the
// packed assets and the save out of IndexedDB, then starts the game here and
// hands over everything the browser tells it: canvas size, touches and the
// mouse, the back key, the page hidden or shown, the WebGL context lost or
// restored. Frames come from the browser's frame callback. Everything runs
// on the page's one thread, which is the engine's main thread.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "FrameClock.h"
#include "GlesRenderer.h"
#include "PhoneText.h"
#include "PointerSlots.h"
#include "WebAudio.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

using dunmarrow::android::FrameClock;
using dunmarrow::android::PhoneFonts;
using dunmarrow::android::PhoneTextRasteriser;
using dunmarrow::android::PointerSlots;

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kSaveFolder = "/save/";

// clang-format off
EM_JS(void, web_console, (int alert, const char* line), {
    (alert ? console.error : console.log)("Dunmarrow: " + UTF8ToString(line));
});
EM_JS(void, web_trace, (const char* line), { Module.dunmarrowTrace(UTF8ToString(line)); });
// clang-format on

// The browser console: log lines as messages, the assertion box's as errors.
void routeLogToConsole(dunmarrow::web::PageCallTime& calls) {
    engine::setLogOutput([&calls](engine::LogPriority priority, const std::string& line) {
        calls.time([&] { web_console(priority == engine::LogPriority::Alert ? 1 : 0, line.c_str()); });
    });
}

// Every trace line goes to the page, which hands status codes to its handler
// (vibration) and keeps the lines for whoever asks (the browser tests).
void traceToPage(dunmarrow::web::PageCallTime& calls) {
    engine::Trace::setSink([&calls](const std::string& line) { calls.time([&] { web_trace(line.c_str()); }); });
}

class Browser {
public:
    // `stepped`: frames advance only when the page asks, exactly 1/60 s
    // each, as in the headless runner (the browser tests replay scripts so).
    void start(bool stepped, LaunchOptions launch) {
        stepped_ = stepped;
        routeLogToConsole(pageCalls_);
        traceToPage(pageCalls_);
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setWritablePath(kSaveFolder);
        files.setResourceRoot(kAssetRoot);
        fonts_ = std::make_shared<PhoneFonts>();
        dunmarrow::android::installPhoneTextMeasurer(fonts_);
        engine::AudioEngine::instance().setBackend(dunmarrow::web::webAudio(pageCalls_));
        if (stepped_) engine::Clock::setSimulated(true);
        makeContext();

        engine::Director::instance().setFrameSize(surface_);
        app_ = std::make_unique<AppDelegate>(launch);
        app_->applicationDidFinishLaunching();
        if (!stepped_)
            emscripten_set_main_loop_arg([](void* self) { static_cast<Browser*>(self)->frame(); }, this, 0, false);
    }

    void resize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
        css_ = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
        pixels_ = {pixelWidth, pixelHeight};
        surface_ = {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
        if (app_) engine::Director::instance().setFrameSize(surface_);
    }

    void step(int frames) {
        engine::headless::stepFrames(frames);
        draw();
    }

    // The benchmark's frames: stepped as above, each one drawn and timed by
    // the page's clock, the game's own time kept apart from the time inside
    // WebGL calls and in calls out to the page's script.
    void timedStep(int frames) {
        for (int i = 0; i < frames; ++i) {
            const double start = emscripten_get_now();
            const double callsBefore = pageCalls_.ms();
            engine::headless::stepFrames(1);
            const double updated = emscripten_get_now();
            const double callsUpdating = pageCalls_.ms() - callsBefore;
            engine::gles2::FrameStats stats;
            if (renderer_ && renderer_->isValid()) stats = renderer_->drawRunningScene(pixels_.width, pixels_.height);
            const double drawn = emscripten_get_now();
            const double callsDrawing = pageCalls_.ms() - callsBefore - callsUpdating;
            const double gl = std::chrono::duration<double, std::milli>(stats.glTime).count();
            times_.updateMs += updated - start - callsUpdating;
            times_.drawMs += drawn - updated - gl - callsDrawing;
            times_.glMs += gl;
            times_.pageMs += callsUpdating + callsDrawing;
            ++times_.frames;
        }
    }

    struct Times {
        double frames = 0, updateMs = 0, drawMs = 0, glMs = 0, pageMs = 0;
    };
    const Times& times() const { return times_; }

    // phase: 0 down, 1 move, 2 up, 3 cancel; x and y in CSS pixels from the
    // canvas's top-left corner.
    void pointer(int phase, int hostPointer, double x, double y) {
        if (!app_ || hidden_) return;
        engine::TouchDispatcher& touches = engine::TouchDispatcher::instance();
        const engine::Vec2 at = toDesign(x, y);
        switch (phase) {
            case 0:
                if (const auto id = pointers_.press(hostPointer)) touches.touchesBegan({{*id, at}});
                break;
            case 1:
                if (const auto id = pointers_.find(hostPointer)) touches.touchesMoved({{*id, at}});
                break;
            case 2:
                if (const auto id = pointers_.release(hostPointer)) touches.touchesEnded({{*id, at}});
                break;
            default:
                if (const auto id = pointers_.release(hostPointer)) touches.touchesCancelled({{*id, at}});
                break;
        }
    }

    void backKey() {
        if (app_ && !hidden_) engine::KeypadDispatcher::instance().dispatchBackKey();
    }

    void setVisible(bool visible) {
        if (!app_ || visible == !hidden_) return;
        hidden_ = !visible;
        if (hidden_) {
            cancelAllTouches();
            app_->applicationDidEnterBackground();
        } else {
            clock_.restart();  // the time away is no game time
            app_->applicationWillEnterForeground();
        }
    }

    void contextLost() {
        if (renderer_) renderer_->contextLost();
    }

    void contextRestored() {
        if (!renderer_) return;
        emscripten_webgl_make_context_current(context_);
        renderer_->restoreContext();
        engine::NotificationCenter::instance().postNotification("event_come_to_foreground");
        draw();
    }

    void draw() {
        if (renderer_ && renderer_->isValid() && !emscripten_is_webgl_context_lost(context_))
            renderer_->drawRunningScene(pixels_.width, pixels_.height);
    }

private:
    struct PixelSize {
        int width = 800, height = 480;
    };

    // WebGL 1.0 with no extension turned on: what the renderer may use is
    // what GLES 2.0 guarantees, and nothing more.
    void makeContext() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.majorVersion = 1;
        attributes.minorVersion = 0;
        attributes.enableExtensionsByDefault = EM_FALSE;
        context_ = emscripten_webgl_create_context("#canvas", &attributes);
        if (context_ <= 0) {
            engine::log("no WebGL 1.0 context in this browser: nothing can be drawn");
            return;
        }
        emscripten_webgl_make_context_current(context_);
        renderer_ = std::make_unique<engine::gles2::GlesRenderer>(std::make_shared<PhoneTextRasteriser>(fonts_));
    }

    void frame() {
        if (hidden_) return;
        engine::Director::instance().mainLoop(clock_.next(engine::Director::instance().getAnimationInterval()));
        draw();
    }

    // Canvas CSS pixels (origin top-left) to design points (origin
    // bottom-left), each axis stretched by its own factor as the picture is.
    engine::Vec2 toDesign(double x, double y) const {
        const engine::Size design = engine::Director::instance().getWinSize();
        if (css_.width <= 0 || css_.height <= 0) return {static_cast<float>(x), static_cast<float>(y)};
        return {static_cast<float>(x * design.width / css_.width),
                static_cast<float>((css_.height - y) * design.height / css_.height)};
    }

    void cancelAllTouches() {
        std::vector<engine::TouchInput> held;
        for (const int id : pointers_.releaseAll()) held.push_back({id, {}});
        if (!held.empty()) engine::TouchDispatcher::instance().touchesCancelled(held);
    }

    std::unique_ptr<AppDelegate> app_;
    std::shared_ptr<PhoneFonts> fonts_;
    std::unique_ptr<engine::gles2::GlesRenderer> renderer_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    PointerSlots pointers_;
    FrameClock clock_;
    engine::Size css_{800, 480};
    engine::Size surface_{800, 480};
    PixelSize pixels_;
    bool stepped_ = false;
    bool hidden_ = false;
    dunmarrow::web::PageCallTime pageCalls_;
    Times times_;
};

// The page lives until the tab closes; nothing is torn down before.
Browser& browser() {
    static Browser* const instance = std::make_unique<Browser>().release();
    return *instance;
}

}  // namespace

extern "C" {

// seed < 0: the time; level 0: the first scene, else straight into that battle.
EMSCRIPTEN_KEEPALIVE void dunmarrow_start(int stepped, int seed, int level) {
    LaunchOptions launch;
    if (seed >= 0) launch.seed = seed;
    launch.level = level;
    browser().start(stepped != 0, launch);
}

EMSCRIPTEN_KEEPALIVE void dunmarrow_resize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    browser().resize(cssWidth, cssHeight, pixelWidth, pixelHeight);
}

EMSCRIPTEN_KEEPALIVE void dunmarrow_pointer(int phase, int pointer, double x, double y) {
    browser().pointer(phase, pointer, x, y);
}

EMSCRIPTEN_KEEPALIVE void dunmarrow_back_key() { browser().backKey(); }

EMSCRIPTEN_KEEPALIVE void dunmarrow_visibility(int visible) { browser().setVisible(visible != 0); }

EMSCRIPTEN_KEEPALIVE void dunmarrow_context_lost() { browser().contextLost(); }

EMSCRIPTEN_KEEPALIVE void dunmarrow_context_restored() { browser().contextRestored(); }

// Stepped pages only: `frames` frames of 1/60 s, then one drawing.
EMSCRIPTEN_KEEPALIVE void dunmarrow_step(int frames) { browser().step(frames); }

EMSCRIPTEN_KEEPALIVE void dunmarrow_draw() { browser().draw(); }

// Stepped pages only, for the benchmark: `frames` frames, each one drawn
// and timed; dunmarrow_frame_times gives the totals so far (frames, update,
// drawing without WebGL calls, WebGL calls, calls out to the page's script;
// milliseconds).
EMSCRIPTEN_KEEPALIVE void dunmarrow_timed_step(int frames) { browser().timedStep(frames); }

EMSCRIPTEN_KEEPALIVE void dunmarrow_frame_times(double* out) {
    const Browser::Times& t = browser().times();
    out[0] = t.frames;
    out[1] = t.updateMs;
    out[2] = t.drawMs;
    out[3] = t.glMs;
    out[4] = t.pageMs;
}

// The running scene's tree as one line of JSON, as the runner's `dump -`;
// the caller frees it.
EMSCRIPTEN_KEEPALIVE char* dunmarrow_dump() {
    const std::string json = engine::dumpTree(engine::Director::instance().getRunningScene(), false);
    return strdup(json.c_str());
}

}  // extern "C"

// The page's script starts the game once the save is read in.
int main() { return 0; }
