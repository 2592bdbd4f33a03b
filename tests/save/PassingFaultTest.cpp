// Faults a save meets and gets over: a lock or a full disk that passes, the
// trip to the background before the system kills the app, a second game on
// the same folder, the folder deleted under the game, a first launch killed
// on its way. Each is played in a child process that ends with SIGKILL, as a
// phone ends a backgrounded app, and the file is read afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "../support/BattleFixture.h"
#include "DBHandler.h"
#include "FailingDisk.h"
#include "GameHarness.h"
#include "LSShop.h"
#include "SaveFiles.h"
#include "SaveGame.h"
#include "engine/Engine.h"

namespace {

constexpr int kPistol = 3;
constexpr int kMachineGun = 2;

int linesContaining(const GameHarness& h, const std::string& part) {
    int n = 0;
    for (const std::string& line : h.trace()) n += line.find(part) != std::string::npos;
    return n;
}

battletest::Loadout pistolAndMachineGun() {
    battletest::Loadout l = battletest::pistol(kPistol, 40);
    l.machineGunNo = kMachineGun;
    l.machineGunStock = 450;
    l.money = 1000;
    return l;
}

// Runs `body` in a child that is killed when it returns; the child's own
// checks are reported through `failures` lines on its standard error.
void inKilledChild(const std::function<void()>& body) {
    EXPECT_EXIT(
        {
            body();
            kill(getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
}

// What the changes below leave in the file.
constexpr const char* kChangedCells =
    "select currentLevel, money from gameInfo; select bulletNum from weaponInfo where weaponNo in (2, 3) order by "
    "weaponNo;";
constexpr const char* kAfterChanges = "4|1010\n449\n39\n";

// A pistol shot, a machine-gun shot, a kill's reward and a battle's level:
// two weapons and two columns, each a change of its own.
void playChanges() {
    SaveGame::addStock(kPistol, -1);
    SaveGame::addStock(kMachineGun, -1);
    SaveGame::addMoney(10);
    DBHandler::sharedDBHandler()->execute("update gameInfo set currentLevel=%d", 4);
}

// Another program's write lock, held by a second connection of its own.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        // The game's syncer may be starting the session's log this moment.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    }
    ~ForeignLock() {
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

private:
    sqlite3* db = nullptr;
};

// The changes made while the file fails are in memory only; the failure
// passes without another write, and going to the background is the last
// thing the game does before it is killed.
TEST(PassingFault, TheBackgroundSavesWhatALockOrAFullDiskKeptInMemory) {
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "a lock" : "a full disk");
        GameHarness h;
        ASSERT_TRUE(battletest::writeSave(h.dbPath(), pistolAndMachineGun()));
        FailingDisk disk;
        inKilledChild([&] {
            h.launch();
            std::optional<ForeignLock> other;
            if (lock)
                other.emplace(h.dbPath());
            else
                disk.fill();
            playChanges();
            if (DBHandler::sharedDBHandler()->isSavingToFile()) _exit(3);
            other.reset();
            disk.makeRoom();
            h.enterBackground();
        });
        EXPECT_EQ(sqlite3Program(h.dbPath(), kChangedCells), kAfterChanges);
    }
}

// A save left by a clean exit has no log: on a full disk its index cannot be
// made, which SQLite calls an I/O error. That passes like a full disk.
TEST(PassingFault, AFullDiskAtLaunchOnACleanSaveSavesOnceThereIsRoom) {
    GameHarness h;
    ASSERT_TRUE(battletest::writeSave(h.dbPath(), pistolAndMachineGun()));
    sqlite3Program(h.dbPath(), "pragma journal_mode=wal;");  // as the game leaves it
    FailingDisk disk;
    disk.fill();
    h.launch();
    EXPECT_EQ(linesContaining(h, "User.db cannot be written (disk I/O error: No space left on device)"), 1);
    EXPECT_EQ(linesContaining(h, "this session only"), 0);
    EXPECT_EQ(SaveGame::money(), 1000);
    playChanges();
    EXPECT_EQ(SaveGame::money(), 1010);

    disk.makeRoom();
    SaveGame::addMoney(5);
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_EQ(sqlite3Program(h.dbPath(), kChangedCells), "4|1015\n449\n39\n");
}

// A foreign write lock at launch: the first write waits for it once, says so
// once and goes on in memory; nothing before it waits. A holder in SQLite's
// exclusive locking mode keeps even readers out; once it ends, the game
// reaches the file again.
TEST(PassingFault, ALockAtLaunchCostsOneWaitAndPasses) {
    for (const char* holding : {"begin immediate", "pragma locking_mode=exclusive; begin exclusive"}) {
        SCOPED_TRACE(holding);
        GameHarness h;
        ASSERT_TRUE(battletest::writeSave(h.dbPath(), pistolAndMachineGun()));
        sqlite3Program(h.dbPath(), "pragma journal_mode=wal;");
        FailingDisk disk;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(h.dbPath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, holding, nullptr, nullptr, nullptr), SQLITE_OK);
        const long sleptBefore = FailingDisk::slept();
        h.launch(1);
        h.step();
        playChanges();
        const long slept = FailingDisk::slept() - sleptBefore;
        EXPECT_GE(slept, 400'000);
        EXPECT_LE(slept, 600'000) << "more than one wait for the lock";
        EXPECT_EQ(linesContaining(h, "User.db cannot be written (database is locked"), 1);
        EXPECT_EQ(SaveGame::money(), 1010);

        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        SaveGame::addMoney(5);
        EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());
        EXPECT_EQ(sqlite3Program(h.dbPath(), kChangedCells), "4|1015\n449\n39\n");
    }
}

// One game's shop is open while a second game on the same folder pays a
// reward: the grenades are paid from the money as it is, not as the shop
// found it. The second game says it is not alone.
TEST(PassingFault, TwoGamesOnOneFolderNeitherGainNorLoseMoney) {
    GameHarness h;
    battletest::Loadout player = pistolAndMachineGun();
    player.money = 5000;
    ASSERT_TRUE(battletest::writeSave(h.dbPath(), player));
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        char go = 0;
        if (read(toChild[0], &go, 1) != 1) _exit(2);
        GameHarness second;
        engine::FileUtils::instance().setWritablePath(h.dataDir());
        second.launch();
        SaveGame::addMoney(790);
        const bool told = linesContaining(second, "another game is running on the same data folder") == 1;
        std::filesystem::remove_all(second.dataDir());
        _exit(told ? 0 : 1);
    }
    h.launch();
    LSShop::setMytag(LSShop::kAsScene);
    h.runScene(LSShop::scene());
    auto* shop = dynamic_cast<LSShop*>(h.mainLayer());
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (int i = 0; i < 10; ++i) shop->pressBuyButton(4, 1);
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select money from gameInfo; select bulletNum from weaponInfo where ID=11;"),
              "2790\n10\n");
    EXPECT_EQ(shop->getMoney(), 2790);
    close(toChild[0]);
    close(toChild[1]);
}

// The data folder removed while the game runs: the next write notices, says
// so once and saves everything into a new file at the same path.
TEST(PassingFault, ADeletedDataFolderIsNoticedAndSavedAgain) {
    GameHarness h;
    ASSERT_TRUE(battletest::writeSave(h.dbPath(), pistolAndMachineGun()));
    inKilledChild([&] {
        h.launch();
        std::filesystem::remove_all(h.dataDir());
        playChanges();
        SaveGame::addMoney(5);
        if (linesContaining(h, "User.db was deleted or moved while the game ran") != 1) _exit(3);
    });
    EXPECT_EQ(sqlite3Program(h.dbPath(), kChangedCells), "4|1015\n449\n39\n");
}

// Killed as any write of the first launch begins, the next launch is a first
// launch again (the story) or finds the whole save; never a save without the
// story's seed rows or a story over a half-made save.
TEST(PassingFault, AKilledFirstLaunchShowsTheStoryAgain) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        GameHarness h;
        FailingDisk disk;
        const pid_t child = fork();
        if (child == 0) {
            disk.killAtWrite(n);
            h.launch();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << "status " << status;
        const std::string rows = "select count(*) from gameInfo; select count(*) from weaponInfo;";
        const std::string left = sqlite3Program(h.dbPath(), rows);
        const bool whole = left == "1\n11\n";
        EXPECT_TRUE(whole || left.find("1\n") != 0) << "a progress row without its weapons: " << left;
        h.launch();
        EXPECT_EQ(h.traced("scene HelloWorld"), !whole);
        EXPECT_EQ(sqlite3Program(h.dbPath(), rows), "1\n11\n");
        if (finished) break;
        ASSERT_LT(n, 200) << "the first launch never ends";
    }
}

}  // namespace
