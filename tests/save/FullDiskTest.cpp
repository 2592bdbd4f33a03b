// A disk that fills up: the game says so once, plays on from the progress in
// memory (magazine, stock and money agreeing with each other), and saves it
// to the file at the first write after room is made.
#include <gtest/gtest.h>

#include <string>

#include "../support/BattleFixture.h"
#include "DBHandler.h"
#include "FailingDisk.h"
#include "GameHarness.h"
#include "SaveFiles.h"
#include "SaveGame.h"
#include "tables/WeaponTables.h"

namespace {

int linesStartingWith(const GameHarness& h, const std::string& start) {
    int n = 0;
    for (const std::string& line : h.trace()) n += line.rfind(start, 0) == 0;
    return n;
}

int linesContaining(const GameHarness& h, const std::string& part) {
    int n = 0;
    for (const std::string& line : h.trace()) n += line.find(part) != std::string::npos;
    return n;
}

constexpr const char* kFull = "log User.db cannot be written (database or disk is full";
constexpr const char* kSavedAgain = "log User.db: progress is saved to the file again";

class FullDisk : public battletest::BattleTest {
protected:
    // One pistol shot, and its cool-down.
    void fire(int shots) {
        for (int i = 0; i < shots; ++i) {
            tapButton(battle->getShootButton());
            h.wait(1.05);
        }
    }
    void reload() {
        tapButton(battle->getLoadBulletButton());
        h.wait(1.5);
    }
    std::string bulletLabel() const { return battle->getBulletLabel()->getString(); }
    // A kill paid as the map reports it.
    void killOne() { battle->updateNPCNum(battle->getEnemiesLeft() - 1, LSGameViewLayer::kOrdinaryKill); }

    FailingDisk disk;  // made after the harness, before the launch opens the save
};

TEST_F(FullDisk, BattlePlaysOnFromMemoryAndSavesOnceThereIsRoom) {
    start(1, battletest::pistol(3, 20));
    fire(2);
    ASSERT_EQ(stock(3), 18);
    const int money = this->money();
    h.clearTrace();

    disk.fill();
    fire(10);
    killOne();
    EXPECT_EQ(battle->getPistolBulletNum(), 0);
    EXPECT_EQ(SaveGame::stock(3), 8);
    EXPECT_EQ(bulletLabel(), "0/8");
    const int earned = SaveGame::money();
    EXPECT_GE(earned, money + 10);
    EXPECT_EQ(battle->getMoneyLabel()->getString(), std::to_string(earned));
    // The reload fills the magazine from the stock there is, not from the file's.
    reload();
    EXPECT_EQ(battle->getPistolBulletNum(), 8);
    EXPECT_EQ(bulletLabel(), "8/8");
    EXPECT_EQ(stock(3), 18) << "nothing reached the full disk";
    EXPECT_EQ(linesStartingWith(h, kFull), 1);
    EXPECT_FALSE(DBHandler::sharedDBHandler()->isSavingToFile());

    disk.makeRoom();
    fire(1);
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_EQ(linesStartingWith(h, kSavedAgain), 1);
    EXPECT_EQ(stock(3), 7);
    EXPECT_EQ(this->money(), earned);
    EXPECT_EQ(bulletLabel(), "7/7");
    EXPECT_EQ(linesStartingWith(h, "log User.db cannot be written"), 1);
}

// The first launch finds no room for the new save: the log says so (not that
// the file is read-only), the story starts as for any new player, and the
// save is made as soon as there is room.
TEST(FullDiskAtLaunch, FirstLaunchSaysTheDiskIsFullAndSavesOnceThereIsRoom) {
    GameHarness h;
    FailingDisk disk;
    disk.fill();
    h.launch();
    EXPECT_EQ(linesContaining(h, "disk is full"), 1);
    EXPECT_EQ(linesContaining(h, "readonly"), 0);
    EXPECT_TRUE(h.traced("scene HelloWorld"));
    EXPECT_EQ(SaveGame::money(), 20000);
    EXPECT_TRUE(SaveGame::hasBought(kGrenadeNo));

    disk.makeRoom();
    DBHandler::sharedDBHandler()->execute("update gameInfo set money=%d", 500);
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSyncingInBackground());
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select level, money from gameInfo; select count(*) from weaponInfo;"),
              "1|500\n11\n");
}

// The launch puts weapon rows back in order with a transaction of its own;
// made on the full disk, it reaches the file whole once there is room.
TEST(FullDiskAtLaunch, WeaponRowsPutInOrderReachTheFileOnceThereIsRoom) {
    GameHarness h;
    ASSERT_TRUE(battletest::writeSave(h.dbPath(), battletest::pistol(3, 40)));
    sqlite3Program(h.dbPath(), "update weaponInfo set ID=100 where weaponNo=1;");
    FailingDisk disk;
    disk.fill();
    h.launch();
    EXPECT_EQ(linesContaining(h, "disk is full"), 1);
    EXPECT_TRUE(h.traced("log User.db: weapon rows put back in order"));
    EXPECT_EQ(SaveGame::stock(3), 40);

    disk.makeRoom();
    DBHandler::sharedDBHandler()->execute("update gameInfo set money=%d", 500);
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_EQ(sqlite3Program(h.dbPath(),
                             "select count(*) from weaponInfo where ID = weaponNo; select money from gameInfo;"
                             " select bulletNum from weaponInfo where weaponNo=3;"),
              "11\n500\n40\n");
}

}  // namespace
