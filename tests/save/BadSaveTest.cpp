// Saves edited, truncated or broken outside the game: the readings the game
// gets, and that the file is never replaced or wiped.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "DBHandler.h"
#include "GameHarness.h"
#include "SaveFiles.h"
#include "SaveGame.h"
#include "engine/Engine.h"
#include "tables/WeaponTables.h"

namespace {

constexpr const char* kCannotSave = "log User.db cannot be used for saving";

int countTracedStartingWith(const GameHarness& h, const std::string& prefix) {
    int n = 0;
    for (const auto& line : h.trace()) n += line.rfind(prefix, 0) == 0;
    return n;
}

// ---- values edited while the game runs ----

struct EditedValue {
    const char* edit;
    std::function<int()> read;
    int expected;
};

int level() { return SaveGame::highestLevel(); }
int current() { return SaveGame::currentLevel(); }
int money() { return SaveGame::money(); }
int sniperRifle() { return SaveGame::chosenGun(kSniperRifleKind); }
int machineGun() { return SaveGame::chosenGun(kMachineGunKind); }
int pistol() { return SaveGame::chosenGun(kPistolKind); }
std::function<int()> stockOf(int w) {
    return [w] { return SaveGame::stock(w); };
}
std::function<int()> ownsWeapon(int w) {
    return [w] { return SaveGame::hasBought(w) ? 1 : 0; };
}

TEST(BadSaveTest, EditedValuesReadInsideTheirRange) {
    const EditedValue cases[] = {
        {"update gameInfo set level=12", level, 12},
        {"update gameInfo set level=21", level, 21},
        {"update gameInfo set level=99", level, 21},
        {"update gameInfo set level=0", level, 1},
        {"update gameInfo set level=-3", level, 1},
        {"update gameInfo set level='many'", level, 1},
        {"update gameInfo set level=null", level, 1},
        {"update gameInfo set currentLevel=7", current, 7},
        {"update gameInfo set currentLevel=20", current, 20},
        {"update gameInfo set currentLevel=21", current, 1},
        {"update gameInfo set currentLevel=0", current, 1},
        {"update gameInfo set currentLevel=-2147483649", current, 1},
        {"update gameInfo set money=1234", money, 1234},
        {"update gameInfo set money=12.9", money, 12},
        {"update gameInfo set money=-500", money, 0},
        {"update gameInfo set money=2147483648", money, SaveGame::kMaxMoney},
        {"update gameInfo set money=99999999999", money, SaveGame::kMaxMoney},
        {"update gameInfo set awpNo=7", sniperRifle, 7},
        {"update gameInfo set awpNo=2", sniperRifle, 0},
        {"update gameInfo set awpNo=10", sniperRifle, 0},
        {"update gameInfo set awpNo=13", sniperRifle, 0},
        {"update gameInfo set awpNo=-2", sniperRifle, 0},
        {"update gameInfo set machineGunNo=5", machineGun, 5},
        {"update gameInfo set machineGunNo=11", machineGun, 0},
        {"update gameInfo set machineGunNo=4", machineGun, 0},
        {"update gameInfo set pistolNo=9", pistol, 9},
        {"update gameInfo set pistolNo=12", pistol, 0},
        {"update gameInfo set pistolNo=-3", pistol, 0},
        {"update gameInfo set pistolNo=1", pistol, 0},
        {"update weaponInfo set bulletNum=90 where weaponNo=1", stockOf(1), 90},
        {"update weaponInfo set bulletNum=-7 where weaponNo=1", stockOf(1), 0},
        {"update weaponInfo set bulletNum=99999999999 where weaponNo=11", stockOf(11), SaveGame::kMaxStock},
        {"update weaponInfo set bulletNum=5", stockOf(0), 0},
        {"update weaponInfo set bulletNum=5", stockOf(12), 0},
        {"update weaponInfo set bulletNum=5", stockOf(-1), 0},
        {"update weaponInfo set bulletNum=5, weaponNo=99 where ID=4", stockOf(4), 0},
        {"update weaponInfo set hasBuy=1 where weaponNo=3", ownsWeapon(3), 1},
        {"update weaponInfo set hasBuy=2 where weaponNo=3", ownsWeapon(3), 1},
        {"update weaponInfo set hasBuy=0 where weaponNo=11", ownsWeapon(11), 0},
        {"update weaponInfo set hasBuy=1", ownsWeapon(12), 0},
        {"update weaponInfo set hasBuy=1, weaponNo=99 where ID=4", ownsWeapon(4), 0},
        {"delete from gameInfo", level, 0},
        {"delete from gameInfo", current, 1},
        {"delete from gameInfo", money, 0},
        {"delete from gameInfo", sniperRifle, 0},
        {"delete from weaponInfo", stockOf(11), 0},
        {"drop table gameInfo; create table gameInfo(ID integer primary key, level integer); insert into gameInfo values(1, 5)",
         level, 5},
        {"drop table gameInfo; create table gameInfo(ID integer primary key, level integer); insert into gameInfo values(1, 5)",
         money, 0},
        {"drop table weaponInfo", ownsWeapon(11), 0},
    };
    const SavedDataDir saved = dataDirAfterFirstLaunch();
    GameHarness h;
    restoreDataDir(h, saved);
    h.launch();
    // Each edit starts again from the save as the first launch left it.
    const std::string freshTables =
        "drop table if exists gameInfo; drop table if exists weaponInfo;\n" + saved.databaseDump;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        sqlite3Program(h.dbPath(), freshTables + "\n" + c.edit + ";");
        EXPECT_EQ(c.read(), c.expected);
    }
}

// ---- files that cannot be used for saving ----

// The game plays on as from a fresh install (held in memory), and the file
// keeps every byte it had.
void expectFreshSessionAndUntouchedFile(GameHarness& h, const std::string& file) {
    const std::string before = readFile(file);
    h.launch();
    EXPECT_FALSE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_FALSE(DBHandler::sharedDBHandler()->isSyncingInBackground());
    EXPECT_TRUE(h.traced("scene HelloWorld"));
    EXPECT_EQ(countTracedStartingWith(h, kCannotSave), 1);
    EXPECT_EQ(SaveGame::money(), 20000);
    EXPECT_TRUE(SaveGame::hasBought(kGrenadeNo));
    DBHandler::sharedDBHandler()->execute("update gameInfo set money=150");
    EXPECT_EQ(SaveGame::money(), 150);
    EXPECT_EQ(readFile(file), before);
}

// A save cut short is as unreadable to SQLite as any other file: its page
// count no longer matches the file.
std::string saveCutAfterItsFirstPages() {
    const SavedDataDir saved = dataDirAfterFirstLaunch();
    GameHarness h;
    restoreDataDir(h, saved, "update gameInfo set money=4321, level=6;");
    const std::string whole = readFile(h.dbPath());
    return whole.substr(0, whole.size() / 2);
}

TEST(BadSaveTest, FileThatIsNotADatabaseIsKeptAsItIs) {
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"text", std::string(5000, 'z') + "\nnot a database at all\n"},
        {"a few bytes", "hello"},
        {"a database header gone wrong", "SQLite format 3" + std::string(1, '\0') + std::string(4080, '\x7f')},
        {"a save cut short", saveCutAfterItsFirstPages()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        writeFile(h.dbPath(), c.content);
        expectFreshSessionAndUntouchedFile(h, h.dbPath());
    }
}

// Tables of the game's names whose columns are somebody else's: written to,
// every change would fail; read, every cell would be another one. The file
// is kept as it is and the table that does not fit is made anew in memory;
// the one that fits is played on.
TEST(BadSaveTest, TablesWithOtherColumnsAreKeptAsTheyAre) {
    const SavedDataDir saved = dataDirAfterFirstLaunch();
    const struct {
        const char* what;
        const char* edit;
        const char* table;
    } cases[] = {
        {"gameInfo without its columns",
         "drop table gameInfo; create table gameInfo(ID integer primary key, level integer);"
         "insert into gameInfo values(1, 5);",
         "gameInfo"},
        {"gameInfo with its columns in another order",
         "drop table gameInfo; create table gameInfo(ID integer primary key, money integer, level integer,"
         " currentLevel integer, awpNo integer, machineGunNo integer, pistolNo integer);"
         "insert into gameInfo values(1, 4321, 5, 5, 0, 0, 0);",
         "gameInfo"},
        {"weaponInfo with a column renamed",
         "update gameInfo set money=4321; alter table weaponInfo rename column bulletNum to bullets;", "weaponInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        restoreDataDir(h, saved, c.edit);
        const std::string table = c.table;
        if (table == "gameInfo") {
            expectFreshSessionAndUntouchedFile(h, h.dbPath());
        } else {
            const std::string before = readFile(h.dbPath());
            h.launch();
            EXPECT_FALSE(DBHandler::sharedDBHandler()->isSavingToFile());
            EXPECT_TRUE(h.traced("scene LSOpeningViewLayer"));
            EXPECT_EQ(SaveGame::money(), 4321);
            EXPECT_TRUE(SaveGame::hasBought(kGrenadeNo));
            DBHandler::sharedDBHandler()->execute("update weaponInfo set bulletNum=%d where weaponNo==11", 4);
            EXPECT_EQ(SaveGame::stock(kGrenadeNo), 4);
            EXPECT_EQ(readFile(h.dbPath()), before);
        }
        EXPECT_EQ(countTracedStartingWith(
                      h, std::string(kCannotSave) + " (its " + table + " table does not have the game's columns)"),
                  1);
    }
}

TEST(BadSaveTest, DirectoryThatCannotHoldTheFile) {
    GameHarness h;
    // A path below a device: no user, root included, can create a file there.
    engine::FileUtils::instance().setWritablePath("/dev/null/");
    h.launch();
    EXPECT_FALSE(DBHandler::sharedDBHandler()->isSavingToFile());
    EXPECT_TRUE(h.traced("scene HelloWorld"));
    EXPECT_EQ(countTracedStartingWith(h, kCannotSave), 1);
    EXPECT_EQ(SaveGame::money(), 20000);
}

// ---- a read-only directory ----

// Runs `check` in a child process that cannot write the data directory (as
// the unprivileged user when the tests run as root, whom permissions do not
// stop); the child prints what failed and exits 1.
void expectInReadOnlyDirectory(GameHarness& h, const std::function<std::string()>& check) {
    chmod(h.dbPath().c_str(), 0644);
    chmod(h.dataDir().c_str(), 0555);
    EXPECT_EXIT(
        {
            if (getuid() == 0) {
                const gid_t nobody = 65534;
                if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
            }
            const std::string failures = check();
            std::fputs(failures.c_str(), stderr);
            std::fflush(stderr);
            _exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    chmod(h.dataDir().c_str(), 0700);
}

TEST(BadSaveTest, ReadOnlyDirectoryPlaysOnTheSavedProgressWithoutWriting) {
    const SavedDataDir saved = dataDirAfterFirstLaunch();
    for (const char* journal : {"pragma journal_mode=delete;", "pragma journal_mode=wal;"}) {
        SCOPED_TRACE(journal);
        GameHarness h;
        restoreDataDir(h, saved, std::string("update gameInfo set money=4321, awpNo=4;") + journal);
        const std::string before = readFile(h.dbPath());
        expectInReadOnlyDirectory(h, [&h] {
            std::string failures;
            auto expect = [&failures](bool ok, const char* what) {
                if (!ok) failures += std::string(what) + "\n";
            };
            h.launch();
            expect(!DBHandler::sharedDBHandler()->isSavingToFile(), "saving to a read-only file");
            expect(!DBHandler::sharedDBHandler()->isSyncingInBackground(), "syncing a read-only file");
            expect(h.traced("scene LSOpeningViewLayer"), "not the opening screen");
            expect(countTracedStartingWith(h, kCannotSave) == 1, "not one log line");
            expect(SaveGame::money() == 4321, "saved money not read");
            expect(SaveGame::chosenGun(kSniperRifleKind) == 4, "saved weapon not read");
            DBHandler::sharedDBHandler()->execute("update gameInfo set money=10");
            expect(SaveGame::money() == 10, "session change not kept in memory");
            return failures;
        });
        EXPECT_EQ(readFile(h.dbPath()), before);
        EXPECT_EQ(sqlite3Program(h.dbPath(), "select money from gameInfo;"), "4321\n");
    }
}

}  // namespace

// A save that can never be written says why, and promises nothing: a device
// in its place, a loop of symbolic links, a folder that cannot be written
// after a clean exit (no log left to read the save through).
TEST(BadSaveTest, ASaveThatCanNeverBeWrittenSaysWhy) {
    const struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"/dev/null", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
         "it is not a regular file"},
        {"symbolic link loop", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        c.make(h.dbPath());
        h.launch();
        EXPECT_EQ(countTracedStartingWith(h, std::string(kCannotSave) + " (" + c.reason + ")"), 1);
        EXPECT_EQ(countTracedStartingWith(h, "log User.db cannot be written"), 0);
        EXPECT_TRUE(h.traced("scene HelloWorld"));
    }

    const SavedDataDir saved = dataDirAfterFirstLaunch();
    GameHarness h;
    restoreDataDir(h, saved, "pragma journal_mode=wal;");
    expectInReadOnlyDirectory(h, [&h] {
        h.launch();
        const std::string told = std::string(kCannotSave) + " (its folder cannot be written: Permission denied)";
        return countTracedStartingWith(h, told) == 1 ? std::string() : "not told the folder cannot be written\n";
    });
}
