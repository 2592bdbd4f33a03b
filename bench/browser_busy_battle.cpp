// The busy battle (bench/busy_battle_36s.txt: six machine-gun bursts with
// the aiming finger sweeping the field, two grenades) played frame by frame
// by the same engine, game, GLES 2.0 renderer and stb_truetype text twice,
// side by side: natively here (an EGL context without a display) and as the
// browser build in headless Chromium (tests/web/drive.js, the page stepped
// 1/60 s at a time, every frame drawn, the script's frames and fingers
// handed to the page in runs: a DevTools round trip between two timed
// frames would evict the game from the caches, which no player's page does).
//
// Per frame, in microseconds:
//   update      the engine's and the game's frame
//   draw        the renderer recording and submitting the frame, GL calls left out
//   gl          inside GL calls (the browser: WebGL's bindings and checks)
//   page        the browser only: inside calls out to the page's script (log
//               lines to the console, trace lines, Web Audio), which the
//               native side makes to nowhere (its log and sound are silent)
//   finish      waiting for the frame to be rasterised (llvmpipe here,
//               SwiftShader in the browser): the machine's, not the game's,
//               measured apart in a second run, since waiting every frame
//               slows what comes after it
// Only the frames after the script's "# warmed up" line are timed, on both
// sides: the browser compiles WebAssembly with a quick baseline compiler
// first and optimises the busy functions while the game runs, so the first
// bursts measure the compiler (several times the steady figure), not the
// game a player meets after a few seconds.
// Goal: update + draw in the browser at most 1.5 x native. Both sides are
// timed by the clock a page has (wall time; 5 us steps when cross-origin
// isolated), since the renderer's GL share is wall time too: on a busy
// machine every figure grows with its load, and a frame the system takes the
// processor away from counts whole. So each side plays RUNS times, turn about,
// and its least disturbed run (the least update + draw) is the one shown.
//   bench_browser_busy_battle [PAGE_DIR [RUNS]]   (default: build-web/build/page, 3)
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AppDelegate.h"
#include "BattleFixture.h"
#include "EglOffscreen.h"
#include "GlesRenderer.h"
#include "PhoneText.h"
#include "ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Times {
    double frames = 0, update = 0, draw = 0, gl = 0, page = 0, finish = 0;
    void print(const char* name) const {
        const double us = 1000 / (frames > 0 ? frames : 1);
        std::printf(
            "%-8s frames %5.0f  update %5.1f  draw %5.1f  (update + draw %5.1f)  gl %6.1f  page %4.1f  finish %6.0f\n",
            name, frames, update * us, draw * us, (update + draw) * us, gl * us, page * us, finish * us);
    }
    Times operator-(const Times& before) const {
        return {frames - before.frames, update - before.update, draw - before.draw,
                gl - before.gl,         page - before.page,     finish - before.finish};
    }
};

constexpr const char* kWarmedUp = "# warmed up";

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The page's frames, as the browser build steps them: update, then draw.
class TimedHost : public ScriptHost {
public:
    TimedHost(AppDelegate& app, gles2::GlesRenderer& renderer, bool finish)
        : app_(app), renderer_(renderer), finish_(finish) {}
    void advanceFrames(long frames) override {
        for (long i = 0; i < frames; ++i) {
            const double start = wallMs();
            headless::stepFrames(1);
            const double updated = wallMs();
            const gles2::FrameStats stats = renderer_.drawRunningScene(800, 480);
            const double drawn = wallMs();
            if (finish_) {
                const double finishStart = wallMs();
                glFinish();
                times.finish += wallMs() - finishStart;
            }
            const double gl = std::chrono::duration<double, std::milli>(stats.glTime).count();
            times.update += updated - start;
            times.draw += drawn - updated - gl;
            times.gl += gl;
            ++times.frames;
        }
    }
    // The script's warm-up is over: what follows is what counts.
    void warmedUp() { warmUp_ = times; }
    Times timedPart() const { return times - warmUp_; }

    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }
    bool screenshot(const std::string&, std::string&) override { return true; }

    Times times;

private:
    AppDelegate& app_;
    gles2::GlesRenderer& renderer_;
    bool finish_;
    Times warmUp_;
};

// A fresh copy of the save for each run, in DIR/data.
fs::path freshData(const fs::path& dir) {
    std::error_code ignored;
    fs::remove_all(dir / "data", ignored);
    fs::copy(dir / "save", dir / "data", ignored);
    return dir / "data";
}

Times native(const fs::path& dir, const std::string& warmUp, const std::string& timed, bool finish) {
    const fs::path data = freshData(dir);
    setLogOutput([](LogPriority, const std::string&) {});  // the weapons' debug lines
    FileUtils::instance().setWritablePath(data.string() + "/");
    FileUtils::instance().setResourceRoot(DUNMARROW_ASSET_DIR);
    auto fonts = std::make_shared<dunmarrow::android::PhoneFonts>();
    dunmarrow::android::installPhoneTextMeasurer(fonts);
    AudioEngine::instance().setBackend(headless::silentAudio());
    gles2::EglOffscreen context(800, 480);
    if (!context.isValid()) return {};
    Times times;
    {
        gles2::GlesRenderer renderer(std::make_shared<dunmarrow::android::PhoneTextRasteriser>(fonts));
        Director::instance().setFrameSize({800, 480});
        LaunchOptions launch;
        launch.seed = 7;
        launch.level = 1;
        AppDelegate app(launch);
        app.applicationDidFinishLaunching();
        TimedHost host(app, renderer, finish);
        std::string error;
        std::istringstream first(warmUp);
        if (ScriptRunner(host).run(first, error) != 0) std::fprintf(stderr, "native: %s\n", error.c_str());
        host.warmedUp();
        std::istringstream rest(timed);
        if (ScriptRunner(host).run(rest, error) != 0) std::fprintf(stderr, "native: %s\n", error.c_str());
        times = host.timedPart();
    }
    Director::reset();
    return times;
}

double field(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? 0 : std::stod(json.substr(at + name.size() + 3));
}

Times browser(const fs::path& dir, const fs::path& script, const fs::path& page) {
    const fs::path data = freshData(dir);
    const std::string command = "node " DUNMARROW_SOURCE_DIR "/tests/web/drive.js " + page.string() + " " +
                                script.string() + " " + dir.string() + " 'seed=7&level=1' " + data.string();
    // The page prints its totals after the warm-up and at the end.
    Times warmUp, times;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return times;
    char line[8192];
    while (fgets(line, sizeof line, out)) {
        const std::string text = line;
        if (text.rfind("times ", 0) == 0) {
            warmUp = times;
            times.frames = field(text, "frames");
            times.update = field(text, "updateMs");
            times.draw = field(text, "drawMs");
            times.gl = field(text, "webglMs");
            times.page = field(text, "pageMs");
            times.finish = field(text, "finishMs");
        } else if (text.rfind("drive: ", 0) == 0 || text.rfind("console error", 0) == 0) {
            std::fprintf(stderr, "browser: %s", text.c_str());
        }
    }
    pclose(out);
    return times - warmUp;
}

double ownMsPerFrame(const Times& t) { return t.frames > 0 ? (t.update + t.draw) / t.frames : 0; }

// The run with the least game time of the two.
Times leastDisturbed(const Times& a, const Times& b) {
    if (a.frames <= 0) return b;
    if (b.frames <= 0) return a;
    return ownMsPerFrame(b) < ownMsPerFrame(a) ? b : a;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path page = argc > 1 ? fs::path(argv[1]) : fs::path(DUNMARROW_SOURCE_DIR "/build-web/build/page");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!fs::exists(page / "dunmarrow-web.wasm")) {
        std::fprintf(stderr, "bench_browser_busy_battle: no page at %s (./run web builds it)\n", page.c_str());
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("dunmarrow-browser-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "save");
    battletest::Loadout loadout = battletest::machineGunner();
    loadout.grenades = 5;
    if (!battletest::writeSave((dir / "save" / "User.db").string(), loadout)) {
        std::fprintf(stderr, "bench_browser_busy_battle: cannot write the save\n");
        return 1;
    }
    std::ifstream busy(DUNMARROW_SOURCE_DIR "/bench/busy_battle_36s.txt");
    std::string warmUp, timed;
    for (std::string line; std::getline(busy, line);) {
        std::string& part = timed.empty() && line.rfind(kWarmedUp, 0) != 0 ? warmUp : timed;
        if (line.rfind("quit", 0) != 0) part += line + "\n";
    }
    // The page draws every frame only after `timed`; native frames always are.
    std::ofstream(dir / "page.txt") << "timed\n" << warmUp << "times\n" << timed << "times\n";
    std::ofstream(dir / "page-finish.txt") << "timed finish\n" << warmUp << "times\n" << timed << "times\n";

    Times here, web;
    for (int run = 1; run <= runs; ++run) {
        const Times nativeRun = native(dir, warmUp, timed, false);
        const Times browserRun = browser(dir, dir / "page.txt", page);
        std::printf("run %d: update + draw, native %.1f, browser %.1f us per frame\n", run,
                    1000 * ownMsPerFrame(nativeRun), 1000 * ownMsPerFrame(browserRun));
        std::fflush(stdout);
        here = leastDisturbed(here, nativeRun);
        web = leastDisturbed(web, browserRun);
    }
    here.finish = native(dir, warmUp, timed, true).finish;
    web.finish = browser(dir, dir / "page-finish.txt", page).finish;
    std::printf(
        "busy battle, level 1, 800 x 480, us per frame after the warm-up, the least disturbed of %d runs"
        " (finish: a run of its own)\n",
        runs);
    here.print("native");
    web.print("browser");
    if (here.frames > 0 && web.frames > 0)
        std::printf("browser / native, update + draw: %.2f x (goal at most 1.5 x)\n",
                    (web.update + web.draw) / web.frames / ((here.update + here.draw) / here.frames));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return here.frames > 0 && web.frames > 0 ? 0 : 1;
}
