// `dunmarrow-headless`: the desktop program's headless mode without SDL, for
// machines and architectures that have no SDL (the arm64 replay under
// qemu). Labels are measured the phone's way, with stb_truetype over the same
// font files; there are no screenshots.
#include <filesystem>
#include <iostream>

#include "AppDelegate.h"
#include "Options.h"
#include "PhoneText.h"
#include "ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

// Lets the script runner drive this process: frames go to the headless stepper, lifecycle commands
// straight to the application. It only borrows the application, which must outlive it.
class Host : public ScriptHost {
public:
    explicit Host(AppDelegate& app) : app_(app) {}
    void advanceFrames(long frames) override { engine::headless::stepFrames(frames); }
    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }
    bool screenshot(const std::string& path, std::string& error) override {
        error = "this runner has no renderer; no screenshot " + path;
        return false;
    }

private:
    AppDelegate& app_;
};

std::string programDir(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running executable, whatever the working directory. Where it
    // cannot be read, argv[0] is resolved against the current directory instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "dunmarrow-headless: " << error << "\n" << usage();
        return 2;
    }
    if (options->help) {
        std::cout << usage();
        return 0;
    }
    if (options->script.empty()) {
        std::cerr << "dunmarrow-headless: give a script with --script FILE (or - for standard input)\n";
        return 2;
    }
    const std::string dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;
    const std::string assetDir = options->assetDir.empty() ? programDir(argv[0]) + "/assets" : options->assetDir;
    // Missing assets only cause a warning; the run goes on, and labels without a readable font get
    // estimated sizes.
    if (!std::filesystem::is_directory(assetDir))
        std::cerr << "dunmarrow-headless: no assets at " << assetDir << " (pass --assets DIR)\n";

    // Paths, trace, clock, label measurer and audio are all set before the application is built,
    // so its launch already runs with them.
    engine::FileUtils::instance().setWritablePath(dataDir);
    engine::FileUtils::instance().setResourceRoot(assetDir);
    if (options->trace) engine::Trace::setSink([](const std::string& line) { std::cout << line << std::endl; });
    // Simulated time ties the game to the frames the script asks for and not to the speed of the
    // machine.
    engine::Clock::setSimulated(true);
    dunmarrow::android::installPhoneTextMeasurer(std::make_shared<dunmarrow::android::PhoneFonts>());
    engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());

    LaunchOptions launch;
    launch.seed = options->seed;
    launch.level = options->level;
    int rc = 0;
    {
        // The inner scope destroys the host and then the application before the Director is reset
        // below, so their destructors can still reach it.
        AppDelegate app(launch);
        app.applicationDidFinishLaunching();
        Host host(app);
        rc = ScriptRunner::runFile(host, options->script, "dunmarrow-headless");
    }
    engine::Director::reset();
    return rc;
}
