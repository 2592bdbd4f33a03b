// Every write is committed and seen at once, survives the app being killed at
// once, and reaches the disk shortly after without the main thread waiting
// for the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "AppDelegate.h"
#include "DBHandler.h"
#include "GameHarness.h"
#include "SaveFiles.h"
#include "SyncWatch.h"
#include "engine/Engine.h"

namespace {

using namespace std::chrono_literals;
using File = SyncWatch::File;

int synchronousSetting(sqlite3* db) {
    int value = -1;
    sqlite3_exec(
        db, "pragma synchronous",
        [](void* out, int, char** row, char**) {
            *static_cast<int*>(out) = std::atoi(row[0]);
            return 0;
        },
        &value, nullptr);
    return value;
}

std::string updateMoney(int money) { return "update gameInfo set money=" + std::to_string(money); }

// What the database file holds without its log: what has been folded in.
std::string moneyInTheDatabaseFileAlone(const GameHarness& h) {
    const std::string copy = h.dataDir() + "alone/User.db";
    std::filesystem::create_directories(h.dataDir() + "alone");
    writeFile(copy, readFile(h.dbPath()));
    const std::string money = sqlite3Program(copy, "select money from gameInfo;");
    std::filesystem::remove_all(h.dataDir() + "alone");
    return money;
}

// Polls, as the syncer works on its own clock; generous, never a timing goal.
template <class Condition>
bool becomesTrue(Condition condition) {
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

bool syncedByAnotherThreadSince(const SyncWatch& watch, File file, SyncWatch::Clock::time_point since) {
    for (const auto& sync : watch.syncs())
        if (sync.file == file && !sync.onWatchingThread && sync.start >= since) return true;
    return false;
}

int syncsOnTheMainThread(const SyncWatch& watch) {
    return watch.count(File::Log, true) + watch.count(File::Database, true);
}

// The syncer has folded the log into the database and begun the commit that
// starts the log over (it holds the write lock through that sync).
bool logStartedOverAfterAFold(const SyncWatch& watch) {
    std::optional<SyncWatch::Clock::time_point> folded;
    for (const auto& sync : watch.syncs()) {
        if (sync.onWatchingThread) continue;
        if (sync.file == File::Database) folded = sync.start;
        if (sync.file == File::Log && folded && sync.start > *folded) return true;
    }
    return false;
}

class DurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.launch();
        ASSERT_TRUE(db().isSyncingInBackground());
        watch.clear();
    }
    DBHandler& db() { return *DBHandler::sharedDBHandler(); }

    SyncWatch watch;  // made first, it sees the game's connections
    GameHarness h;
};

// Each write waits for the syncer's work on the one before: what the syncer
// leaves behind must not make the next write wait for the disk either.
TEST_F(DurabilityTest, WritesAreSeenAtOnceAndSyncedSoonAfterOffTheMainThread) {
    EXPECT_EQ(synchronousSetting(db().getDB()), 1);  // normal
    for (int money = 1001; money <= 1004; ++money) {
        ASSERT_EQ(db().execute(updateMoney(money).c_str()), SQLITE_OK);
        const auto written = SyncWatch::Clock::now();
        EXPECT_EQ(db().getLastResult(), SQLITE_OK);
        EXPECT_EQ(h.sqlInt("select money from gameInfo"), money);
        EXPECT_TRUE(becomesTrue([&] { return syncedByAnotherThreadSince(watch, File::Log, written); }));
    }
    EXPECT_EQ(syncsOnTheMainThread(watch), 0);
}

// The first session ended cleanly, which folds the log in and removes it.
TEST_F(DurabilityTest, FirstChangeOfTheNextSessionDoesNotWaitForTheDisk) {
    h.step();  // the frame lets go of the first session's handler, which the next launch then closes
    h.launch();
    ASSERT_TRUE(db().isSyncingInBackground());
    watch.clear();
    ASSERT_EQ(db().execute(updateMoney(5).c_str()), SQLITE_OK);
    EXPECT_EQ(syncsOnTheMainThread(watch), 0);
    EXPECT_EQ(h.sqlInt("select money from gameInfo"), 5);
}

TEST_F(DurabilityTest, LongLogIsFoldedIntoTheDatabaseAndStartedOverOffTheMainThread) {
    const int last = 2000 + DBHandler::kLogFramesBeforeFolding;
    for (int money = 2001; money <= last; ++money) ASSERT_EQ(db().execute(updateMoney(money).c_str()), SQLITE_OK);
    EXPECT_TRUE(becomesTrue([&] { return logStartedOverAfterAFold(watch); }));
    EXPECT_EQ(moneyInTheDatabaseFileAlone(h), std::to_string(last) + "\n");

    // The log file is written again from its start, not grown further.
    const auto logSize = std::filesystem::file_size(h.dbPath() + "-wal");
    for (int money = 1; money <= 100; ++money) ASSERT_EQ(db().execute(updateMoney(money).c_str()), SQLITE_OK);
    EXPECT_EQ(std::filesystem::file_size(h.dbPath() + "-wal"), logSize);
    EXPECT_EQ(h.sqlInt("select money from gameInfo"), 100);
    EXPECT_EQ(syncsOnTheMainThread(watch), 0);
}

TEST_F(DurabilityTest, SyncOnCommitWaitsOnTheCallingThread) {
    db().setSyncOnCommit(true);
    EXPECT_FALSE(db().isSyncingInBackground());
    EXPECT_EQ(synchronousSetting(db().getDB()), 2);  // full
    ASSERT_EQ(db().execute(updateMoney(77).c_str()), SQLITE_OK);
    EXPECT_GT(watch.count(File::Log, true), 0);

    db().setSyncOnCommit(false);
    EXPECT_TRUE(db().isSyncingInBackground());
    EXPECT_EQ(synchronousSetting(db().getDB()), 1);
    watch.clear();
    ASSERT_EQ(db().execute(updateMoney(78).c_str()), SQLITE_OK);
    EXPECT_EQ(watch.count(File::Log, true), 0);
    EXPECT_EQ(h.sqlInt("select money from gameInfo"), 78);
}

// The child writes and goes at once, long before the syncer's delay: killed
// (nothing runs after the write), or leaving through exit() with the handler
// kept the way the Android host keeps its app delegate (a static, destroyed
// while the process ends).
TEST(DurabilityExitTest, LastWriteSurvivesTheAppBeingKilledOrExiting) {
    GameHarness h;
    EXPECT_EXIT(
        {
            h.launch();
            DBHandler::sharedDBHandler()->execute(updateMoney(4242).c_str());
            kill(getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select money from gameInfo;"), "4242\n");

    EXPECT_EXIT(
        {
            static const auto app = std::make_unique<AppDelegate>(LaunchOptions{});
            app->applicationDidFinishLaunching();
            engine::AutoreleasePool::drain();
            DBHandler::sharedDBHandler()->execute(updateMoney(4343).c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select money from gameInfo;"), "4343\n");
}

}  // namespace
