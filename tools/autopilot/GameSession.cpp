#include "GameSession.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "tables/LevelCount.h"
#include "tables/WeaponTables.h"

namespace {

std::string makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-autopilot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder in " + pattern);
    return pattern + "/";
}

void execSql(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("arming the save failed: " + why + ": " + sql);
    }
}

}  // namespace

GameSession::GameSession(const std::string& assetDir, long seed, int level, const Gear& gear)
    : assetDir_(assetDir), dataDir_(makeDataDir()), seed_(seed), level_(level), runner_(*this, dumpOut_) {
    // A first launch makes the save as a new player's, the way the game does.
    configureEngine();
    {
        LaunchOptions first;
        first.seed = seed;
        AppDelegate app(first);
        app.applicationDidFinishLaunching();
    }
    engine::Director::reset();
    armSave(gear);
    std::ifstream saved(dataDir_ + "User.db", std::ios::binary);
    armedSave_.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());

    configureEngine();
    LaunchOptions options;
    options.seed = seed;
    options.level = level;
    app_ = std::make_unique<AppDelegate>(options);
    app_->applicationDidFinishLaunching();
}

GameSession::~GameSession() {
    app_.reset();
    engine::Director::reset();
    engine::Trace::setSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void GameSession::configureEngine() {
    engine::FileUtils::instance().setWritablePath(dataDir_);
    engine::FileUtils::instance().setResourceRoot(assetDir_);
    engine::Trace::setSink([this](const std::string& line) { trace_.push_back(line); });
    engine::Clock::setSimulated(true);
    engine::sdl::installTextMeasurer();
    engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());
}

void GameSession::armSave(const Gear& gear) const {
    sqlite3* db = nullptr;
    if (sqlite3_open((dataDir_ + "User.db").c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the save in " + dataDir_);
    }
    try {
        execSql(db, "update gameInfo set level=" + std::to_string(kLevelCount) + ", awpNo=" +
                        std::to_string(gear.awpNo) + ", machineGunNo=" + std::to_string(gear.machineGunNo) +
                        ", pistolNo=" + std::to_string(gear.pistolNo));
        for (const int w : {gear.awpNo, gear.machineGunNo, gear.pistolNo, gear.grenades ? kGrenadeNo : 0}) {
            if (w == 0) continue;
            execSql(db, "update weaponInfo set hasBuy=1, bulletNum=" +
                            std::to_string(maxBulletNum[std::min(catalogueIndex(w), 9)]) +
                            " where weaponNo=" + std::to_string(w));
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

bool GameSession::command(const std::string& line) {
    lines_.push_back(line);
    error_.clear();
    // Watching an autopilot think: every line with the frame it came at.
    static const bool echo = std::getenv("DUNMARROW_AUTOPILOT_ECHO") != nullptr;
    if (echo) std::fprintf(stderr, "autopilot %ld: %s\n", frames_, line.c_str());
    return runner_.execute(line, error_) != ScriptRunner::Outcome::Failed;
}

void GameSession::frames(long n) {
    if (n <= 0) return;
    const std::string prefix = "frames ";
    // Waits in a row make one line.
    if (!lines_.empty() && lines_.back().rfind(prefix, 0) == 0) {
        const long before = std::stol(lines_.back().substr(prefix.size()));
        lines_.pop_back();
        lines_.push_back(prefix + std::to_string(before + n));
        advanceFrames(n);
        return;
    }
    command(prefix + std::to_string(n));
}

nlohmann::json GameSession::dump() {
    dumpOut_.str("");
    std::string error;
    runner_.execute("dump -", error);
    return nlohmann::json::parse(dumpOut_.str());
}

int GameSession::savedMoney() const {
    sqlite3* db = nullptr;
    int money = 0;
    if (sqlite3_open_v2((dataDir_ + "User.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select money from gameInfo", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            money = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return money;
}

std::string GameSession::script() const {
    std::string out =
        "# An autopilot's game. Replay it on a copy of the save beside it (FILE.save/):\n#   dunmarrow --headless --data-dir COPY --seed " +
        std::to_string(seed_) + " --level " + std::to_string(level_) + " --trace --script FILE\n";
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

bool GameSession::writeReplay(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(path + ".save", ec);
    std::ofstream save(path + ".save/User.db", std::ios::binary | std::ios::trunc);
    save << armedSave_;
    std::ofstream out(path, std::ios::trunc);
    out << script();
    return static_cast<bool>(save) && static_cast<bool>(out);
}

void GameSession::advanceFrames(long n) {
    engine::headless::stepFrames(n);
    frames_ += n;
}

void GameSession::enterBackground() { app_->applicationDidEnterBackground(); }
void GameSession::enterForeground() { app_->applicationWillEnterForeground(); }

bool GameSession::screenshot(const std::string& pngPath, std::string& error) {
    if (engine::sdl::renderScreenshot(pngPath)) return true;
    error = "cannot write screenshot " + pngPath;
    return false;
}
