// The launch on a fresh, a second and a damaged data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "DBHandler.h"
#include "GameHarness.h"
#include "LSGameViewLayer.h"
#include "SaveFiles.h"
#include "engine/Engine.h"

namespace {

const std::string kSchema =
    "CREATE TABLE gameInfo(ID integer primary key autoincrement, level integer, currentLevel integer, money integer, "
    "awpNo integer, machineGunNo integer, pistolNo integer);\n"
    "CREATE TABLE sqlite_sequence(name,seq);\n"
    "CREATE TABLE weaponInfo(ID integer primary key autoincrement, weaponNo integer, hasBuy integer, bulletNum "
    "integer);\n";

const std::string kSeedGameInfo = "1|1|1|20000|0|0|0\n";

// "weaponNo|hasBuy|bulletNum" per row, in table order, as seeded.
std::vector<std::string> seedWeaponRows() {
    std::vector<std::string> rows;
    for (int w = 1; w <= 11; ++w) rows.push_back(std::to_string(w) + (w == 11 ? "|1|0" : "|0|0"));
    return rows;
}

std::string joinRows(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

std::string gameInfoRows(const GameHarness& h) { return sqlite3Program(h.dbPath(), "select * from gameInfo;"); }
std::string weaponRows(const GameHarness& h) {
    return sqlite3Program(h.dbPath(), "select weaponNo, hasBuy, bulletNum from weaponInfo;");
}

std::size_t traceIndex(const GameHarness& h, const std::string& line) {
    const auto& trace = h.trace();
    return static_cast<std::size_t>(std::find(trace.begin(), trace.end(), line) - trace.begin());
}

TEST(LaunchTest, FreshDataDirectory) {
    srand48(7);
    const long firstDraw = lrand48();
    GameHarness h(7);
    srand48(99);
    h.launch();

    EXPECT_EQ(sqlite3Program(h.dbPath(), ".schema"), kSchema);
    EXPECT_EQ(gameInfoRows(h), kSeedGameInfo);
    EXPECT_EQ(
        sqlite3Program(h.dbPath(), "select * from weaponInfo;"),
        "1|1|0|0\n2|2|0|0\n3|3|0|0\n4|4|0|0\n5|5|0|0\n6|6|0|0\n7|7|0|0\n8|8|0|0\n9|9|0|0\n10|10|0|0\n11|11|1|0\n");
    EXPECT_EQ(sqlite3Program(h.dbPath(), "pragma journal_mode;"), "wal\n");
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isSavingToFile());

    auto& settings = engine::UserDefault::instance();
    for (const char* key : {"hasMusic", "hasEffect", "hasVibration"}) {
        EXPECT_TRUE(settings.hasKey(key)) << key;
        EXPECT_TRUE(settings.getBoolForKey(key, false)) << key;
    }
    EXPECT_LT(traceIndex(h, "music bkMusic.mp3"), traceIndex(h, "scene HelloWorld"));
    EXPECT_TRUE(h.traced("scene HelloWorld"));
    EXPECT_EQ(engine::Director::instance().getWinSize().width, 800);
    EXPECT_EQ(engine::Director::instance().getWinSize().height, 480);
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(lrand48(), firstDraw);
}

TEST(LaunchTest, SecondLaunchShowsTheOpeningScreenAndAddsNoRows) {
    const SavedDataDir saved = dataDirAfterFirstLaunch();
    GameHarness h;
    restoreDataDir(h, saved);
    h.launch();
    EXPECT_EQ(gameInfoRows(h), kSeedGameInfo);
    EXPECT_EQ(weaponRows(h), joinRows(seedWeaponRows()));
    EXPECT_TRUE(h.traced("scene LSOpeningViewLayer"));
    EXPECT_FALSE(h.traced("scene HelloWorld"));
    EXPECT_TRUE(h.traced("music bkMusic.mp3"));
}

TEST(LaunchTest, StoredSwitchesOffStayOffAndMissingOnesAreStoredOn) {
    GameHarness h;
    engine::UserDefault::instance().setBoolForKey("hasMusic", false);
    engine::UserDefault::instance().setBoolForKey("hasVibration", false);
    h.launch();
    auto& settings = engine::UserDefault::instance();
    EXPECT_FALSE(settings.getBoolForKey("hasMusic", true));
    EXPECT_FALSE(settings.getBoolForKey("hasVibration", true));
    EXPECT_TRUE(settings.hasKey("hasEffect"));
    EXPECT_TRUE(settings.getBoolForKey("hasEffect", false));
    EXPECT_FALSE(h.traced("music bkMusic.mp3"));
    EXPECT_FALSE(engine::AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST(LaunchTest, BackgroundStopsFramesAndMusicForegroundResumesThem) {
    GameHarness h;
    h.launch();
    auto& director = engine::Director::instance();
    auto& audio = engine::AudioEngine::instance();
    h.step(3);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    h.enterBackground();
    const unsigned long frames = director.getFrameCount();
    h.step(30);
    EXPECT_EQ(director.getFrameCount(), frames);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    h.enterForeground();
    h.step(1);
    EXPECT_GT(director.getFrameCount(), frames);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "bkMusic.mp3");
}

TEST(LaunchTest, LevelOptionStartsThatBattle) {
    GameHarness h;
    h.launch(3);
    EXPECT_TRUE(h.traced("scene LSGameViewLayer"));
    EXPECT_EQ(LSGameViewLayer::level, 3);
    EXPECT_EQ(h.countTraced("scene HelloWorld"), 0);
}

// A save edited with the sqlite3 program before the launch: what the
// launch shows, and what the database holds after it and after one more.
struct DamagedCase {
    const char* what;
    const char* edits;
    const char* firstScene;
    std::string gameInfo;                                    // after the launch
    std::vector<std::pair<int, std::string>> weaponChanges;  // position -> "weaponNo|hasBuy|bulletNum"
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class LaunchDamagedSaveTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(LaunchDamagedSaveTest, LaunchRepairsWithoutLosingOrDuplicating) {
    const DamagedCase& c = GetParam();
    std::vector<std::string> weapons = seedWeaponRows();
    for (const auto& [position, row] : c.weaponChanges) weapons[static_cast<std::size_t>(position)] = row;

    SavedDataDir saved = dataDirAfterFirstLaunch();
    {
        GameHarness h;
        restoreDataDir(h, saved, c.edits);
        h.launch();
        EXPECT_TRUE(h.traced(std::string("scene ") + c.firstScene));
        EXPECT_EQ(gameInfoRows(h), c.gameInfo);
        EXPECT_EQ(weaponRows(h), joinRows(weapons));
        saved.databaseDump = sqlite3Program(h.dbPath(), ".dump");
    }
    GameHarness next;
    restoreDataDir(next, saved);
    next.launch();
    EXPECT_TRUE(next.traced("scene LSOpeningViewLayer"));
    EXPECT_EQ(gameInfoRows(next), c.gameInfo);
    EXPECT_EQ(weaponRows(next), joinRows(weapons));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LaunchDamagedSaveTest,
    ::testing::Values(
        DamagedCase{"progress row removed",
                    "delete from gameInfo; update weaponInfo set hasBuy=1, bulletNum=77 where weaponNo=5;",
                    "HelloWorld",
                    "2|1|1|20000|0|0|0\n",
                    {{4, "5|1|77"}}},
        DamagedCase{"progress table dropped",
                    "drop table gameInfo; update weaponInfo set bulletNum=3 where weaponNo=11;",
                    "HelloWorld",
                    kSeedGameInfo,
                    {{10, "11|1|3"}}},
        DamagedCase{"weapon rows removed",
                    "delete from weaponInfo; update gameInfo set money=777;",
                    "LSOpeningViewLayer",
                    "1|1|1|777|0|0|0\n",
                    {}},
        DamagedCase{"weapon table dropped",
                    "drop table weaponInfo; update gameInfo set level=9;",
                    "LSOpeningViewLayer",
                    "1|9|1|20000|0|0|0\n",
                    {}},
        DamagedCase{"a middle weapon row removed",
                    "delete from weaponInfo where weaponNo=5; update weaponInfo set bulletNum=66 where weaponNo=6;",
                    "LSOpeningViewLayer",
                    kSeedGameInfo,
                    {{5, "6|0|66"}}},
        DamagedCase{
            "the first weapon row removed",
            "delete from weaponInfo where ID=1; update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=4;",
            "LSOpeningViewLayer",
            kSeedGameInfo,
            {{3, "4|1|120"}}},
        DamagedCase{"weapon rows seeded twice",
                    "update weaponInfo set bulletNum=450 where weaponNo=2;"
                    "insert into weaponInfo (weaponNo, hasBuy, bulletNum) select weaponNo, 1, 9 from weaponInfo;",
                    "LSOpeningViewLayer",
                    kSeedGameInfo,
                    {{1, "2|0|450"}}},
        DamagedCase{"a row of an unknown weapon",
                    "update weaponInfo set weaponNo=99 where weaponNo=3;",
                    "LSOpeningViewLayer",
                    kSeedGameInfo,
                    {}}),
    [](const ::testing::TestParamInfo<DamagedCase>& caseInfo) {
        std::string name = caseInfo.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
