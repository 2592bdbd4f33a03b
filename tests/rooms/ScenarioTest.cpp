// Level 1 from its start to a result screen, played through touches with the
// seed 7: won by clearing the hostage room, lost by time and lost by hitting
// the hostage. Then the same games, kept as scripts, through the desktop
// runner.
//
// The scripts under tests/rooms/scripts are these games as recorded; after a
// change to the battle's course, write them again with
//   DUNMARROW_RECORD_SCRIPTS=1 rooms_scenario_test --gtest_filter='RoomScenario.*'
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BattleFixture.h"
#include "DesktopRun.h"
#include "LSFailure.h"
#include "LSVictory.h"
#include "LevelOneBot.h"
#include "StatusCodes.h"

namespace {

using battletest::childrenOf;

std::string scriptPath(const std::string& name) { return std::string(ROOM_SCRIPTS_DIR) + "/" + name + ".txt"; }

class RoomScenario : public ::testing::Test {
protected:
    // The save has to be in place before the launch that is to play from it. The first frame goes
    // through the recorder rather than straight to the harness, so the script contains it as well.
    // A failed ASSERT here keeps the test body from running on a wrong layer.
    void SetUp() override {
        ASSERT_TRUE(battletest::writeSave(h.dbPath(), battletest::machineGunner()));
        h.launch(1);
        rec.frames(1);
        battle = LSGameViewLayer::sharedLSGameViewLayer();
        ASSERT_EQ(h.mainLayer(), battle);
    }
    // A script is written when the variable is set, whatever its value, and the test has no
    // failure, fatal or not. A game that went wrong therefore leaves the stored script as it was.
    // The quit line is added here, after the recorded input.
    void TearDown() override {
        if (!std::getenv("DUNMARROW_RECORD_SCRIPTS") || HasFailure()) return;
        std::ofstream out(scriptPath(name));
        out << "# Level 1 with --seed 7 on a save carrying machine gun 2 (450 bullets): " << what << "\n"
            << "# Recorded from the rooms scenario test; see tests/rooms/ScenarioTest.cpp.\n"
            << rec.script() << "quit\n";
    }
    // The codes of one battle and three rooms are expected before the search for the hostage room
    // starts. The tests later compare against this same list with one result code added at the
    // end.
    void clearTheField() {
        ASSERT_TRUE(bot.clearTheField());
        EXPECT_EQ(screenCodes(h.statusCodes()),
                  std::vector<int>({kStatusBattle, kStatusRoom, kStatusRoom, kStatusRoom}));
    }
    // A negative door means the bot found no hostage room and becomes nullptr, which the tests
    // turn into a fatal failure. Any other value is an index into getRooms().
    LSAdytum* findTheHostageRoom() {
        const int door = bot.findTheHostageRoom();
        if (door < 0) return nullptr;
        return battle->getRooms()[static_cast<std::size_t>(door)];
    }
    int money() const { return h.sqlInt("select money from gameInfo"); }

    // Declaration order matters: rec is built from h, and bot from both, so h has to be
    // constructed first and destroyed last.
    GameHarness h;
    battletest::Recorder rec{h};
    battletest::LevelOneBot bot{h, rec};
    LSGameViewLayer* battle = nullptr;
    std::string name, what;
};

TEST_F(RoomScenario, IsWonByClearingTheHostageRoom) {
    name = "level1_won";
    what = "field cleared, doors opened until the hostage room, hostage room cleared";
    clearTheField();
    LSAdytum* room = findTheHostageRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getMode(), LSAdytum::kHostageRoom);
    // The last door opened is the hostage room, so the loop leaves it out: with three doors opened
    // it checks entries 0 and 1. Comparing i + 1 with size() keeps the unsigned arithmetic from
    // wrapping when the list is empty.
    for (std::size_t i = 0; i + 1 < bot.doorsOpened().size(); ++i)
        EXPECT_NE(battle->getRooms()[static_cast<std::size_t>(bot.doorsOpened()[i])]->getMode(),
                  LSAdytum::kHostageRoom);

    const int beforeRoom = money();
    bot.clearTheHostageRoom(room);
    ASSERT_TRUE(room->getNpcs().empty());
    const int cleared = money();
    // The gain is exactly 90 even though at least one headshot is required below, so headshot
    // money must not have been paid at this point.
    EXPECT_EQ(cleared, beforeRoom + 3 * 30);
    const int headshots = battle->getHeadshotCount();
    EXPECT_GE(headshots, 1);

    ASSERT_TRUE(bot.waitForAResultScreen(5));
    EXPECT_EQ(childrenOf<LSVictory>(battle).size(), 1u);
    EXPECT_TRUE(childrenOf<LSFailure>(battle).empty());
    EXPECT_EQ(screenCodes(h.statusCodes()),
              std::vector<int>({kStatusBattle, kStatusRoom, kStatusRoom, kStatusRoom, kStatusVictory}));
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), 2);
    // Headshots are paid with the result: two of them would bring 2 * 30 + 300 = 360 on top of the
    // money held after the room.
    EXPECT_EQ(money(), cleared + headshots * 30 + 300);
}

TEST_F(RoomScenario, IsLostWhenTheTimeRunsOut) {
    name = "level1_lost_by_time";
    what = "field cleared, then behind the wall until the countdown ends";
    clearTheField();
    const int before = money();
    bot.hideAndWaitForTheEnd();
    EXPECT_EQ(battle->getTimeLeft(), 0);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
    EXPECT_TRUE(childrenOf<LSVictory>(battle).empty());
    EXPECT_EQ(screenCodes(h.statusCodes()),
              std::vector<int>({kStatusBattle, kStatusRoom, kStatusRoom, kStatusRoom, kStatusFailure}));
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), 1);
    // A loss still pays 30 for each headshot, so three would add 90, but not the 300 of a win.
    EXPECT_EQ(money(), before + battle->getHeadshotCount() * 30);
}

TEST_F(RoomScenario, IsLostByHittingTheHostage) {
    name = "level1_lost_by_hostage";
    what = "field cleared, doors opened until the hostage room, the hostage shot";
    clearTheField();
    LSAdytum* room = findTheHostageRoom();
    ASSERT_NE(room, nullptr);
    bot.shootTheHostage(room);
    ASSERT_TRUE(bot.waitForAResultScreen(8));
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
    EXPECT_EQ(screenCodes(h.statusCodes()),
              std::vector<int>({kStatusBattle, kStatusRoom, kStatusRoom, kStatusRoom, kStatusFailure}));
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), 1);
}

// ---- the same games through the desktop runner -----------------------------

struct RunnerCase {
    // This is the bare name, to which scriptPath adds the directory and ".txt". It also becomes
    // the suffix of the test's name, so it must be unique and keep to letters, digits and
    // underscores.
    const char* script;
    int resultCode;
    int levelAfter;
};

class RoomScenarioScript : public ::testing::TestWithParam<RunnerCase> {};

// The replay repeats the conditions of the recording: the same seed, level and save. With any of
// them changed, the recorded touches could meet a different battle.
TEST_P(RoomScenarioScript, TraceShowsTheScreenCodesInOrder) {
    const RunnerCase& c = GetParam();
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    ASSERT_TRUE(std::filesystem::exists(scriptPath(c.script))) << scriptPath(c.script);

    DesktopRun run;
    ASSERT_FALSE(run.dataDir().empty());
    ASSERT_TRUE(battletest::writeSave(run.dbPath(), battletest::machineGunner()));
    EXPECT_EQ(run.run("--seed 7 --level 1 --script " + scriptPath(c.script)), 0) << run.command();

    EXPECT_EQ(screenCodes(run.statusCodes()),
              std::vector<int>({kStatusBattle, kStatusRoom, kStatusRoom, kStatusRoom, c.resultCode}));
    EXPECT_EQ(run.cell("select level from gameInfo"), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomScenarioScript,
                         ::testing::Values(RunnerCase{"level1_won", kStatusVictory, 2},
                                           RunnerCase{"level1_lost_by_time", kStatusFailure, 1},
                                           RunnerCase{"level1_lost_by_hostage", kStatusFailure, 1}),
                         [](const auto& tp) { return std::string(tp.param.script); });

}  // namespace
