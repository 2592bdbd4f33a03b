/*
 * Runs the game inside the test process on a simulated clock, with a temporary data directory,
 * silent audio and a fixed random seed. The constructor sets up the engine's process-wide
 * singletons, then launch() starts the whole app or runScene() a single scene. Input goes straight
 * to the dispatchers and time passes only through the stepping calls, so a test decides what
 * happens in which frame. Results are read from the captured trace lines and from the save through
 * separate database connections. Because the singletons are shared, harnesses must follow one
 * another and not overlap.
 */
#include "GameHarness.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string makeTempDir() {
    // mkdtemp replaces the X's in place, so it needs the writable buffer. The slash added at the
    // end lets a file name be appended directly.
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern + "/";
}

}  // namespace

GameHarness::GameHarness(long seed) : seed_(seed), dataDir_(makeTempDir()) {
    // Reset comes first, so that nothing from an earlier harness remains while the clock, paths
    // and backends are set.
    engine::Director::reset();
    engine::Clock::setSimulated(true);
    engine::Clock::setMicros(0);
    // The sink keeps a pointer to this harness, so the destructor has to remove it.
    engine::Trace::setSink([this](const std::string& line) { trace_.push_back(line); });
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(dataDir_);
    files.setResourceRoot(DUNMARROW_ASSET_DIR);
    // The runner's own text measurer, so a label's box in a test is the box
    // the runner dumps and draws.
    engine::sdl::installTextMeasurer();
    engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());
    srand48(seed_);
}

GameHarness::~GameHarness() {
    // The app goes first, while the engine and the data directory still exist. The sink stays
    // until both teardown steps are over, so lines traced there still land in a live trace_.
    app_.reset();
    engine::Director::reset();
    engine::Trace::setSink(nullptr);
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void GameHarness::launch(int level) {
    LaunchOptions options;
    options.seed = seed_;
    options.level = level;
    app_ = std::make_unique<AppDelegate>(options);
    app_->applicationDidFinishLaunching();
}

// Makes the sprite frames available by name to tests that run a scene without launch().
void GameHarness::loadAtlases() {
    static const char* const kAtlases[][2] = {
        {"coordinates1.plist", "texture1.png"}, {"coordinates2.plist", "texture2.png"},
        {"GameMenu.plist", "GameMenu.png"},     {"NPC.plist", "NPC.png"},
        {"Weapon.plist", "Weapon.png"},         {"TableCell1.plist", "TableCell1.png"},
        {"TableCell2.plist", "TableCell2.png"}, {"helicopter.plist", "helicopter.png"},
    };
    for (const auto& atlas : kAtlases) engine::SpriteFrameCache::instance().addSpriteFramesWithFile(atlas[0], atlas[1]);
}

void GameHarness::runScene(engine::Scene* scene) {
    auto& director = engine::Director::instance();
    // The first scene has to start the director; later ones replace the one running. The step then
    // lets the change take effect before the caller looks at the scene.
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    step();
}

engine::Scene* GameHarness::runningScene() const { return engine::Director::instance().getRunningScene(); }

// Finds the first child of the scene that has a name, passing over unnamed ones. Null when no
// scene runs or no child is named.
engine::Node* GameHarness::mainLayer() const {
    engine::Scene* scene = runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child;
    return nullptr;
}

void GameHarness::step(long frames) { engine::headless::stepFrames(frames); }

// Rounds to the nearest whole frame, so wait(0.5) steps 30 and a tiny floating-point error cannot
// lose one.
void GameHarness::wait(double seconds) { step(std::lround(seconds / kFrame)); }

void GameHarness::down(int id, engine::Vec2 p) { engine::TouchDispatcher::instance().touchesBegan({{id, p}}); }
void GameHarness::move(int id, engine::Vec2 p) { engine::TouchDispatcher::instance().touchesMoved({{id, p}}); }
void GameHarness::up(int id, engine::Vec2 p) { engine::TouchDispatcher::instance().touchesEnded({{id, p}}); }

// A frame passes between press and release, but none after it, so the caller steps before checking
// what the tap caused. Touch id 0 leaves other ids free for a finger held down meanwhile.
void GameHarness::tap(engine::Vec2 p) {
    down(0, p);
    step();
    up(0, p);
}

void GameHarness::back() { engine::KeypadDispatcher::instance().dispatchBackKey(); }

void GameHarness::enterBackground() {
    // Does nothing when a scene was run without launch(), as there is no app to tell.
    if (app_) app_->applicationDidEnterBackground();
}

void GameHarness::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool GameHarness::traced(const std::string& line) const { return countTraced(line) > 0; }

// Counts exact matches of the whole line, not lines that contain the text.
int GameHarness::countTraced(const std::string& line) const {
    int n = 0;
    for (const auto& l : trace_) n += (l == line);
    return n;
}

std::vector<int> GameHarness::statusCodes() const {
    std::vector<int> codes;
    for (const auto& l : trace_)
        if (l.rfind("status ", 0) == 0) codes.push_back(std::stoi(l.substr(7)));
    return codes;
}

// 0 is also the answer when the query fails or finds no row, so a test expecting 0 cannot tell
// these apart.
int GameHarness::sqlInt(const std::string& query) const {
    sqlite3* db = nullptr;
    int value = 0;
    if (sqlite3_open(dbPath().c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // Closed outside the check, since sqlite3_open can hand out a handle even when it fails. The
    // statement is finalized before this, or the close would be refused.
    sqlite3_close(db);
    return value;
}

// Errors are not reported here, so a mistyped statement shows up only in the checks that follow.
void GameHarness::sqlExec(const std::string& statement) const {
    sqlite3* db = nullptr;
    if (sqlite3_open(dbPath().c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
