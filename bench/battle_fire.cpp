// A five-second machine-gun burst in a level-1 battle, headless, on a real
// save file in a temporary folder of the build disk: the longest frame of the
// burst and the time SQLite spends per bullet (every bullet reads the stock
// and writes it back on the main thread). Arguments: [journal mode] [runs],
// e.g. "wal 5" (the game's own setting) or "delete 5" for comparison.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "DBHandler.h"
#include "LSGameViewLayer.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    double longestFrameMs = 0;
    int framesOver4Ms = 0;
    double sqliteMsTotal = 0, sqliteMsWorstBullet = 0;
    int bullets = 0;
};

void exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

void writeSave(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    exec(db,
         "create table gameInfo(ID integer primary key autoincrement, level integer, currentLevel integer, money "
         "integer, awpNo integer, machineGunNo integer, pistolNo integer);"
         "create table weaponInfo(ID integer primary key autoincrement, weaponNo integer, hasBuy integer, bulletNum "
         "integer);"
         "insert into gameInfo (level, currentLevel, money, awpNo, machineGunNo, pistolNo) values(1,1,20000,0,2,0);");
    for (int w = 1; w <= 11; ++w)
        exec(db, "insert into weaponInfo (weaponNo, hasBuy, bulletNum) values(" + std::to_string(w) + "," +
                     (w == 2 || w == 11 ? "1" : "0") + "," + (w == 2 ? "450" : "0") + ")");
    sqlite3_close(db);
}

// Statement times from SQLite's own profile callback, in milliseconds.
double statementMs = 0;
int profileHook(unsigned type, void*, void*, void* nanoseconds) {
    if (type == SQLITE_TRACE_PROFILE) statementMs += static_cast<double>(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e6;
    return 0;
}

Result burst(const std::string& dataDir, const std::string& journal) {
    engine::Director::reset();
    engine::Clock::setSimulated(true);
    engine::Clock::setMicros(0);
    engine::FileUtils::instance().setWritablePath(dataDir);
    engine::FileUtils::instance().setResourceRoot(DUNMARROW_ASSET_DIR);
    engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());
    writeSave(dataDir + "User.db");
    LaunchOptions options;
    options.seed = 7;
    options.level = 1;
    AppDelegate app(options);
    app.applicationDidFinishLaunching();
    engine::headless::stepFrames(2);

    sqlite3* db = DBHandler::sharedDBHandler()->getDB();
    if (journal == "wal-normal")
        exec(db, "pragma synchronous=NORMAL");
    else if (journal != "wal")
        exec(db, "pragma journal_mode=" + journal);
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, profileHook, nullptr);

    LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
    int lastMagazine = battle->getMachineGunBulletNum();
    const engine::Vec2 fire = battle->getShootButton()->getPosition();
    Result r;
    statementMs = 0;
    auto frameStart = Clock::now();
    engine::TouchDispatcher::instance().touchesBegan({{0, fire}});  // the first bullet leaves at once
    for (int frame = 0; frame < 300; ++frame) {
        const double before = statementMs;
        engine::headless::stepFrames(1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        r.longestFrameMs = std::max(r.longestFrameMs, ms);
        r.framesOver4Ms += ms > 4.0;
        const int magazine = battle->getMachineGunBulletNum();
        if (magazine != lastMagazine) {
            r.bullets += lastMagazine - magazine;
            r.sqliteMsWorstBullet = std::max(r.sqliteMsWorstBullet, statementMs - before);
            lastMagazine = magazine;
        }
        frameStart = Clock::now();
    }
    engine::TouchDispatcher::instance().touchesEnded({{0, fire}});
    r.sqliteMsTotal = statementMs;
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    engine::Director::reset();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string journal = argc > 1 ? argv[1] : "wal";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path base = std::filesystem::path(DUNMARROW_BINARY_DIR) / "bench-battle-fire";
    std::printf("save mode %s, %d runs of a 5 s machine-gun burst (300 frames)\n", journal.c_str(), runs);
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        const Result r = burst(base.string() + "/", journal);
        std::printf("run %d: %d bullets, longest frame %.2f ms, %d frames over 4 ms, SQLite %.3f ms per bullet (worst %.2f ms)\n",
                    run + 1, r.bullets, r.longestFrameMs, r.framesOver4Ms,
                    r.bullets ? r.sqliteMsTotal / r.bullets : 0.0, r.sqliteMsWorstBullet);
    }
    std::filesystem::remove_all(base);
    return 0;
}
