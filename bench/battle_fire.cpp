// A five-second machine-gun burst in a level-1 battle, headless, paced at 60
// frames a second, on a real save file in a temporary folder of the build
// disk. Every bullet reads the stock and writes it back on the main thread;
// this measures what that costs the frame, for each way of reaching the disk:
//
//   full          write-ahead log, every commit synced on the spot (main thread)
//   delete        rollback journal, every commit synced on the spot (main thread)
//   checkpointer  write-ahead log, normal syncing, and a second connection on
//                 another thread folding the log into the database (passive
//                 checkpoint) every 100 ms
//   game          the game's own: write-ahead log, normal syncing, the save
//                 handler's syncer syncing the log 100 ms after a commit
//
// Arguments: [mode | all] [runs], e.g. "all 3" (the default) or "game 10".
// For a busy disk, run beside a writer such as
//   while :; do dd if=/dev/zero of=/tmp/load bs=1M count=2000 oflag=direct; done
//
// Per mode: the longest frame, the frames over 4 ms, the median update of a
// frame that fired a bullet (everything the game did in it, the parsing of
// statements included), the SQLite time of those frames (their statements
// from first step to end, by the steady clock; parsing is not in it), the disk
// syncs on the main thread and on others (from a VFS layer that times them),
// and how long after its commit a bullet's write was synced to the disk.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/save/SyncWatch.h"
#include "AppDelegate.h"
#include "DBHandler.h"
#include "LSGameViewLayer.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

const char* const kModes[] = {"full", "delete", "checkpointer", "game"};
constexpr int kFrames = 300;
constexpr auto kFrameInterval = std::chrono::microseconds(16667);

struct Run {
    std::vector<double> frameMs;
    std::vector<double> bulletSqliteMs;
    std::vector<double> bulletFrameMs;  // the whole update of a frame that fired, parsing of statements included
    std::vector<double> mainSyncMs, otherSyncMs;
    std::vector<double> durableAfterMs;  // per bullet write; 0 when synced in its own commit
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

// The main connection's statements, timed from their first step to their end.
struct StatementClock {
    Clock::time_point started;
    double ms = 0;
    std::vector<Clock::time_point> commits;  // end of every update

    static int hook(unsigned type, void* self, void* statement, void*) {
        auto& clock = *static_cast<StatementClock*>(self);
        if (type == SQLITE_TRACE_STMT) {
            clock.started = Clock::now();
        } else if (type == SQLITE_TRACE_PROFILE) {
            const Clock::time_point now = Clock::now();
            clock.ms += msBetween(clock.started, now);
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (sql && std::string(sql).rfind("update", 0) == 0) clock.commits.push_back(now);
        }
        return 0;
    }
};

// Folds the log into the database every 100 ms from its own connection.
class Checkpointer {
public:
    explicit Checkpointer(const char* path) {
        sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr);
        exec(db, "select count(*) from sqlite_master");
        thread = std::thread([this] {
            while (running) {
                std::this_thread::sleep_for(100ms);
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
        });
    }
    ~Checkpointer() {
        running = false;
        thread.join();
        sqlite3_close(db);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    sqlite3* db = nullptr;
    std::atomic<bool> running{true};
    std::thread thread;
};

void setMode(DBHandler& handler, const std::string& mode) {
    if (mode == "game") return;
    handler.setSyncOnCommit(true);
    if (mode == "delete") exec(handler.getDB(), "pragma journal_mode=delete");
    if (mode == "checkpointer") exec(handler.getDB(), "pragma synchronous=NORMAL");
}

Run burst(const std::string& dataDir, const std::string& mode) {
    engine::Director::reset();
    engine::Clock::setSimulated(true);
    engine::Clock::setMicros(0);
    engine::FileUtils::instance().setWritablePath(dataDir);
    engine::FileUtils::instance().setResourceRoot(DUNMARROW_ASSET_DIR);
    engine::AudioEngine::instance().setBackend(engine::headless::silentAudio());
    writeSave(dataDir + "User.db");

    Run run;
    SyncWatch watch;  // before the launch, to see the handler's connections
    {
        LaunchOptions options;
        options.seed = 7;
        options.level = 1;
        AppDelegate app(options);
        app.applicationDidFinishLaunching();
        engine::headless::stepFrames(2);

        DBHandler& handler = *DBHandler::sharedDBHandler();
        setMode(handler, mode);
        std::unique_ptr<Checkpointer> checkpointer;
        if (mode == "checkpointer")
            checkpointer = std::make_unique<Checkpointer>(sqlite3_db_filename(handler.getDB(), "main"));
        StatementClock statements;
        sqlite3_trace_v2(handler.getDB(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementClock::hook, &statements);
        watch.clear();

        LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
        int lastMagazine = battle->getMachineGunBulletNum();
        const engine::Vec2 fire = battle->getShootButton()->getPosition();
        Clock::time_point deadline = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_until(deadline);
            deadline += kFrameInterval;
            const double sqliteBefore = statements.ms;
            const Clock::time_point start = Clock::now();
            if (frame == 0) engine::TouchDispatcher::instance().touchesBegan({{0, fire}});  // first bullet at once
            engine::headless::stepFrames(1);
            run.frameMs.push_back(msBetween(start, Clock::now()));
            const int magazine = battle->getMachineGunBulletNum();
            if (magazine != lastMagazine) {
                run.bulletSqliteMs.push_back(statements.ms - sqliteBefore);
                run.bulletFrameMs.push_back(run.frameMs.back());
                lastMagazine = magazine;
            }
        }
        engine::TouchDispatcher::instance().touchesEnded({{0, fire}});
        std::this_thread::sleep_for(DBHandler::kSyncDelay * 3);  // the last writes' syncs
        sqlite3_trace_v2(handler.getDB(), 0, nullptr, nullptr);
        checkpointer.reset();

        const std::vector<SyncWatch::Sync> syncs = watch.syncs();
        for (const auto& sync : syncs) (sync.onWatchingThread ? run.mainSyncMs : run.otherSyncMs).push_back(sync.ms());
        const bool syncedInCommit = mode == "full" || mode == "delete";
        for (const Clock::time_point commit : statements.commits) {
            if (syncedInCommit) {
                run.durableAfterMs.push_back(0);
                continue;
            }
            // The first sync of the log that began after the commit covers it.
            double after = -1;
            for (const auto& sync : syncs)
                if (sync.file == SyncWatch::File::Log && sync.start >= commit) {
                    after = msBetween(commit, sync.end);
                    break;
                }
            if (after >= 0) run.durableAfterMs.push_back(after);
        }
    }
    engine::Director::reset();
    return run;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)))];
}
double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
int countOver(const std::vector<double>& values, double limit) {
    return static_cast<int>(std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; }));
}
void append(std::vector<double>& to, const std::vector<double>& from) { to.insert(to.end(), from.begin(), from.end()); }

void printRun(int number, const Run& r) {
    std::printf(
        "  run %d: %zu bullets, longest frame %.2f ms, %d frames over 4 ms, SQLite per bullet median %.3f ms "
        "(worst %.2f ms), %zu syncs on the main thread (worst %.2f ms), %zu on others (worst %.2f ms)\n",
        number, r.bulletSqliteMs.size(), worst(r.frameMs), countOver(r.frameMs, 4.0), percentile(r.bulletSqliteMs, 0.5),
        worst(r.bulletSqliteMs), r.mainSyncMs.size(), worst(r.mainSyncMs), r.otherSyncMs.size(), worst(r.otherSyncMs));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string chosen = argc > 1 ? argv[1] : "all";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<std::string> modes;
    for (const char* mode : kModes)
        if (chosen == "all" || chosen == mode) modes.emplace_back(mode);
    if (modes.empty()) {
        std::fprintf(stderr, "usage: %s [full|delete|checkpointer|game|all] [runs]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path base = std::filesystem::path(DUNMARROW_BINARY_DIR) / "bench-battle-fire";
    std::printf("%d runs per mode of a 5 s machine-gun burst (%d frames at 60 per second), save in %s\n", runs, kFrames,
                base.string().c_str());

    std::vector<Run> totals;
    for (const std::string& mode : modes) {
        std::printf("%s\n", mode.c_str());
        Run total;
        for (int number = 1; number <= runs; ++number) {
            std::filesystem::remove_all(base);
            std::filesystem::create_directories(base);
            const Run r = burst(base.string() + "/", mode);
            printRun(number, r);
            append(total.frameMs, r.frameMs);
            append(total.bulletSqliteMs, r.bulletSqliteMs);
            append(total.bulletFrameMs, r.bulletFrameMs);
            append(total.mainSyncMs, r.mainSyncMs);
            append(total.otherSyncMs, r.otherSyncMs);
            append(total.durableAfterMs, r.durableAfterMs);
        }
        totals.push_back(total);
    }
    std::filesystem::remove_all(base);

    std::printf(
        "\n| mode | longest frame | frames over 4 ms | firing frame median | SQLite per bullet min / median / max | "
        "syncs on the main thread (worst) | syncs on other threads (worst) | synced after commit median / max |\n"
        "|---|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const Run& t = totals[i];
        std::printf(
            "| %s | %.2f ms | %d of %zu | %.3f ms | %.3f / %.3f / %.3f ms | %zu (%.2f ms) | %zu (%.2f ms) | %.0f / %.0f "
            "ms |\n",
            modes[i].c_str(), worst(t.frameMs), countOver(t.frameMs, 4.0), t.frameMs.size(),
            percentile(t.bulletFrameMs, 0.5), percentile(t.bulletSqliteMs, 0), percentile(t.bulletSqliteMs, 0.5),
            worst(t.bulletSqliteMs), t.mainSyncMs.size(), worst(t.mainSyncMs), t.otherSyncMs.size(),
            worst(t.otherSyncMs), percentile(t.durableAfterMs, 0.5), worst(t.durableAfterMs));
    }
    return 0;
}
