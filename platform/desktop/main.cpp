// The desktop program: the game in an SDL window, or headless for scripts,
// tests and benchmarks.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>
#include <iostream>
#include <thread>

#include "AppDelegate.h"
#include "Options.h"
#include "Recorder.h"
#include "ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/QuietStderr.h"
#include "engine/backends/sdl/SdlPlatform.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

const auto kProgramStart = std::chrono::steady_clock::now();

std::filesystem::path programPath(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe;
}

bool prepareDataDir(std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (ec) std::cerr << "dunmarrow: cannot create data folder " << dir << ": " << ec.message() << "\n";
    return !ec;
}

engine::sdl::RendererKind rendererKind(const Options& options) {
    return options.renderer == "gles2" ? engine::sdl::RendererKind::Gles2 : engine::sdl::RendererKind::Software;
}

// What both hosts do alike: the app's life cycle, recorded as the player
// caused it.
class PlayerHost : public ScriptHost {
public:
    PlayerHost(AppDelegate& app, Recorder& recorder) : app_(app), recorder_(recorder) {}
    void enterBackground() override {
        recorder_.enterBackground();
        app_.applicationDidEnterBackground();
    }
    void enterForeground() override {
        recorder_.enterForeground();
        app_.applicationWillEnterForeground();
    }

protected:
    AppDelegate& app_;
    Recorder& recorder_;
};

class HeadlessHost : public PlayerHost {
public:
    HeadlessHost(AppDelegate& app, Recorder& recorder, engine::sdl::RendererKind renderer)
        : PlayerHost(app, recorder), renderer_(renderer) {}
    void advanceFrames(long frames) override {
        for (long i = 0; i < frames; ++i) {
            engine::headless::stepFrames(1);
            recorder_.frameDone();
        }
    }
    bool screenshot(const std::string& path, std::string& error) override {
        if (engine::sdl::renderScreenshot(path, 800, 480, renderer_)) return true;
        error = "cannot write screenshot " + path;
        return false;
    }

private:
    engine::sdl::RendererKind renderer_;
};

// The audio device, opened on a thread of its own from the launch on and
// taken up by the first frame after it is ready: finding one can take a tenth
// of a second, or fail after trying several, and no frame waits for that.
// The engine plays on without a device meanwhile and the device takes up the
// music where the game left it.
class LateAudio {
public:
    LateAudio() : opening_(std::async(std::launch::async, [] { return engine::sdl::openAudio(); })) {}
    void takeUpWhenReady() {
        if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        if (auto device = opening_.get()) engine::AudioEngine::instance().setBackend(std::move(device));
    }

private:
    std::future<std::unique_ptr<engine::AudioBackend>> opening_;
};

class WindowHost : public PlayerHost {
public:
    WindowHost(AppDelegate& app, engine::sdl::Window& window, Recorder& recorder, LateAudio& audio)
        : PlayerHost(app, recorder), window_(window), audio_(audio) {}

    // One real frame, paced to the animation interval. False once the window is closed.
    bool frame() {
        if (!window_.pumpEvents()) return false;
        audio_.takeUpWhenReady();
        engine::Director::instance().mainLoop(kFrame);
        recorder_.frameDone();
        window_.present();
        if (!shownFirstFrame_) {
            shownFirstFrame_ = true;
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
            engine::log("first frame shown %ld ms after start", static_cast<long>(ms.count()));
        }
        next_ += std::chrono::microseconds(static_cast<long>(kFrame * 1e6));
        const auto now = std::chrono::steady_clock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;
        return true;
    }
    void advanceFrames(long frames) override {
        for (long i = 0; i < frames && open_; ++i) open_ = frame();
    }
    bool screenshot(const std::string& path, std::string& error) override {
        if (window_.saveScreenshot(path)) return true;
        error = "cannot write screenshot " + path;
        return false;
    }
    bool isOpen() const { return open_; }

private:
    engine::sdl::Window& window_;
    LateAudio& audio_;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
    bool open_ = true;
    bool shownFirstFrame_ = false;
};

void configureEngine(const Options& options, const std::string& dataDir, const std::string& assetDir) {
    engine::FileUtils::instance().setWritablePath(dataDir);
    engine::FileUtils::instance().setResourceRoot(assetDir);
    if (options.trace) engine::Trace::setSink([](const std::string& line) { std::cout << line << std::endl; });
    engine::Clock::setSimulated(options.headless);
    engine::sdl::installTextMeasurer();
}

}  // namespace

int main(int argc, char** argv) {
    const engine::sdl::OwnStderr ownStderr;
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "dunmarrow: " << error << "\n" << usage();
        return 2;
    }
    if (options->help) {
        std::cout << usage();
        return 0;
    }
    if (options->headless && options->script.empty()) {
        std::cerr << "dunmarrow: --headless runs a script; give one with --script FILE (or - for standard input)\n";
        return 2;
    }
    std::string dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;
    prepareDataDir(dataDir);
    const std::string assetDir =
        options->assetDir.empty() ? programPath(argv[0]).parent_path().string() + "/assets" : options->assetDir;
    if (!std::filesystem::is_directory(assetDir))
        std::cerr << "dunmarrow: no assets at " << assetDir << " (build them with ./run, or pass --assets DIR)\n";
    configureEngine(*options, dataDir, assetDir);

    // The seed is always known, so that any game can be replayed.
    const long seed = options->seed.value_or(static_cast<long>(time(nullptr)));
    if (!options->seed) std::cerr << "dunmarrow: seed " << seed << "\n";
    LaunchOptions launch;
    launch.seed = seed;
    launch.level = options->level;

    Recorder recorder;
    if (!options->record.empty()) {
        if (!recorder.open(options->record, {dataDir, programPath(argv[0]).string(), seed, options->level}, error)) {
            std::cerr << "dunmarrow: cannot record: " << error << "\n";
            return 2;
        }
        // Touch timing follows the frames, as in the replay, instead of the processor.
        engine::Clock::setSimulated(true);
        recorder.attach();
    }

    if (options->headless) {
        recorder.writeOnSignals();
        engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());
        int rc = 0;
        {
            AppDelegate app(launch);
            app.applicationDidFinishLaunching();
            HeadlessHost host(app, recorder, rendererKind(*options));
            rc = ScriptRunner::runFile(host, options->script, "dunmarrow");
        }
        recorder.close();
        engine::Director::reset();
        return rc;
    }

    engine::sdl::Window window;
    window.setScreenshotDir(dataDir);
    if (!window.connect(error)) {
        std::cerr << "dunmarrow: cannot open a window: " << error
                  << "; use --headless with --script to run without a display\n";
        return 1;
    }
    // After SDL has taken SIGINT and SIGTERM for its quit, which the recording's handler hands them on to.
    recorder.writeOnSignals();
    // The launch's critical path: every picture decodes on a worker thread
    // from the moment the game asks for it, while the game builds its first
    // scene and the window opens; the first frame then waits only for the
    // uploads of what it shows, and the other pictures follow one a frame.
    engine::TextureCache::instance().setDecodeOnAdd(true);
    // Pictures are decoded on worker threads and freed on this one; with
    // glibc's moving threshold those megabytes would stay in the workers'
    // heaps after upload. Above 1 MB every block goes back to the system.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    LateAudio audio;
    int rc = 0;
    {
        AppDelegate app(launch);
        const engine::sdl::WindowCallbacks callbacks{[&app, &recorder] {
                                                         recorder.enterBackground();
                                                         app.applicationDidEnterBackground();
                                                     },
                                                     [&app, &recorder] {
                                                         recorder.enterForeground();
                                                         app.applicationWillEnterForeground();
                                                     }};
        app.applicationDidFinishLaunching();
        if (!window.open("Dunmarrow", 800, 480, callbacks, error, rendererKind(*options))) {
            std::cerr << "dunmarrow: cannot open a window: " << error << "\n";
            rc = 1;
        } else {
            engine::Director::instance().preloadRunningScene();
            WindowHost host(app, window, recorder, audio);
            if (!options->script.empty())
                rc = ScriptRunner::runFile(host, options->script, "dunmarrow");
            else
                while (host.frame()) {}
        }
    }
    recorder.close();
    engine::Director::reset();
    return rc;
}
