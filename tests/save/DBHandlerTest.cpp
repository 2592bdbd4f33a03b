// DBHandler at its edges, on the database a fresh launch made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "DBHandler.h"
#include "GameHarness.h"
#include "SaveFiles.h"

namespace {

class DBHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { h.launch(); }
    DBHandler& db() { return *DBHandler::sharedDBHandler(); }
    GameHarness h;
};

TEST_F(DBHandlerTest, GetIntReadsByPositionAndZeroOutsideTheTable) {
    const std::string longName(300, 'x');
    const struct {
        const char* table;
        int row, column, expected;
    } cases[] = {
        {"gameInfo", 0, 3, 20000},
        {"gameInfo", 0, 1, 1},
        {"gameInfo", 1, 3, 0},
        {"weaponInfo", 10, 2, 1},
        {"weaponInfo", 9, 2, 0},
        {"weaponInfo", 10, 1, 11},
        {"weaponInfo", 11, 0, 0},
        {"gameInfo", 0, 7, 0},
        {"gameInfo", 0, -1, 0},
        {"gameInfo", -1, 3, 0},
        {"noSuchTable", 0, 0, 0},
        {longName.c_str(), 0, 0, 0},
        {"gameInfo; drop table gameInfo", 0, 0, 0},
        {"", 0, 0, 0},
        {nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table ? c.table : "null").substr(0, 40) + " " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        EXPECT_EQ(db().getInt(c.table, c.row, c.column), c.expected);
    }
    EXPECT_TRUE(db().isTableExisted("gameInfo"));
}

TEST_F(DBHandlerTest, ValuesBeyondTheIntRangeReadAsTheNearestInt) {
    sqlite3Program(h.dbPath(), "update gameInfo set money=99999999999, awpNo=-99999999999, level=2147483648;");
    EXPECT_EQ(db().getInt("gameInfo", 0, 3), 2147483647);
    EXPECT_EQ(db().getInt("gameInfo", 0, 4), -2147483647 - 1);
    EXPECT_EQ(db().getInt("gameInfo", 0, 1), 2147483647);
}

TEST_F(DBHandlerTest, ExistenceTests) {
    const std::string longName(300, 'g');
    const struct {
        const char* table;
        int id;  // 0: the table test
        bool expected;
    } cases[] = {
        {"gameInfo", 0, true},
        {"weaponInfo", 0, true},
        {"sqlite_sequence", 0, true},
        {"noSuchTable", 0, false},
        {"gameInfo' or '1'='1", 0, false},
        {longName.c_str(), 0, false},
        {nullptr, 0, false},
        {"gameInfo", 1, true},
        {"gameInfo", 2, false},
        {"weaponInfo", 11, true},
        {"weaponInfo", 12, false},
        {"weaponInfo", -1, false},
        {"noSuchTable", 1, false},
        {"gameInfo where 1=1 or ID", 1, false},
        {longName.c_str(), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table ? c.table : "null").substr(0, 40) + " " + std::to_string(c.id));
        EXPECT_EQ(c.id == 0 ? db().isTableExisted(c.table) : db().isRecordExisted(c.table, c.id), c.expected);
    }
}

TEST_F(DBHandlerTest, OneSharedHandlerAndConnection) {
    DBHandler* shared = DBHandler::sharedDBHandler();
    sqlite3* connection = shared->getDB();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(DBHandler::sharedDBHandler(), shared);
        EXPECT_EQ(DBHandler::sharedDBHandler()->getDB(), connection);
    }
}

TEST_F(DBHandlerTest, WritesAreReadBackAtOnceAndSeenByOtherPrograms) {
    EXPECT_EQ(db().execute("update gameInfo set money=4321"), SQLITE_OK);
    EXPECT_EQ(db().getLastResult(), SQLITE_OK);
    EXPECT_EQ(db().getInt("gameInfo", 0, 3), 4321);
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select money from gameInfo;"), "4321\n");
    sqlite3Program(h.dbPath(), "update gameInfo set money=55;");
    EXPECT_EQ(db().getInt("gameInfo", 0, 3), 55);

    EXPECT_EQ(db().execute("update nothing set money=1"), SQLITE_ERROR);
    EXPECT_EQ(db().getLastResult(), SQLITE_ERROR);
    EXPECT_EQ(db().getInt("gameInfo", 0, 3), 55);
}

int linesStartingWith(const GameHarness& h, const std::string& start) {
    int n = 0;
    for (const std::string& line : h.trace()) n += line.rfind(start, 0) == 0;
    return n;
}

// Another program holds the write lock for longer than the busy timeout: the
// changes are kept and read back at once, one line says so, and the first
// write after the lock is gone puts them into the file on top of what that
// program wrote.
TEST_F(DBHandlerTest, LockedSaveKeepsTheChangesAndSavesThemOnceTheLockIsGone) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(h.dbPath().c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);  // the game's syncer may be starting the session's log
    ASSERT_EQ(sqlite3_exec(other, "begin immediate; update gameInfo set level=5", nullptr, nullptr, nullptr),
              SQLITE_OK);
    h.clearTrace();
    EXPECT_EQ(db().execute("update gameInfo set money=808"), SQLITE_OK);
    EXPECT_FALSE(db().isSavingToFile());
    EXPECT_EQ(db().execute("update gameInfo set currentLevel=%d", 3), SQLITE_OK);
    {
        const DBHandler::Transaction purchase;
        db().execute("update gameInfo set money=%d", 700);
        db().execute("update weaponInfo set hasBuy=1,bulletNum=%d where weaponNo == %d", 120, 1);
    }
    EXPECT_EQ(db().getInt("gameInfo", 0, 3), 700);
    EXPECT_EQ(db().getInt("gameInfo", 0, 2), 3);
    EXPECT_EQ(db().getInt("weaponInfo", 0, 3), 120);
    EXPECT_EQ(linesStartingWith(h, "log User.db cannot be written (database is locked)"), 1);

    ASSERT_EQ(sqlite3_exec(other, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(db().execute("update gameInfo set awpNo=%d", 1), SQLITE_OK);
    EXPECT_TRUE(db().isSavingToFile());
    EXPECT_EQ(linesStartingWith(h, "log User.db: progress is saved to the file again"), 1);
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select level, currentLevel, money, awpNo from gameInfo;"), "5|3|700|1\n");
    EXPECT_EQ(sqlite3Program(h.dbPath(), "select hasBuy, bulletNum from weaponInfo where weaponNo=1;"), "1|120\n");
    EXPECT_EQ(linesStartingWith(h, "log User.db cannot be written"), 1);
}

TEST(DBHandlerWithoutLaunchTest, SharedHandlerIsMadeOnFirstUse) {
    GameHarness h;
    DBHandler* db = DBHandler::sharedDBHandler();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DBHandler::sharedDBHandler(), db);
    EXPECT_EQ(db->getLastResult(), SQLITE_OK);
    EXPECT_TRUE(db->isSavingToFile());
    EXPECT_EQ(db->execute("create table t(ID integer primary key, v integer)"), SQLITE_OK);
    EXPECT_EQ(sqlite3Program(h.dbPath(), ".tables"), "t\n");
    // Made on first use, it is kept by nobody but the class; let it go so
    // the next test starts without one.
    db->release();
}

}  // namespace
