// The new player's path as a script for the desktop program, checked through its trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopRun.h"
#include "StatusCodes.h"

namespace {

TEST(RunnerScript, TheNewPlayersPathReportsTheScreensInOrder) {
    // The desktop program is a separate executable, so its absence skips the test instead of
    // failing it.
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    DesktopRun run;
    ASSERT_FALSE(run.dataDir().empty());
    // Adjacent string literals are joined at compile time, so the macro has to expand to a quoted
    // path.
    const std::string script = DUNMARROW_SOURCE_DIR "/tests/screens/scripts/new_player_path.txt";
    // The program's log on standard error is not wanted here.
    EXPECT_EQ(run.run("--seed 7 --script " + script + " 2>/dev/null"), 0) << run.command();

    EXPECT_EQ(screenCodes(run.statusCodes()),
              std::vector<int>({kStatusOpening, kStatusShop, kStatusOpening, kStatusLobby, kStatusBattle,
                                kStatusPauseMenu, kStatusBattle, kStatusPauseMenu, kStatusOpening, kStatusBattle,
                                kStatusFailure, kStatusShop, kStatusFailure, kStatusLobby}));
    // This list is shorter than the codes above. The pause menu, the opening overlay, the failure
    // screen and the shop opened from it report codes during the battle without a new scene, so
    // LSLobbyViewLayer directly follows LSGameViewLayer.
    EXPECT_EQ(run.scenes(),
              std::vector<std::string>({"HelloWorld", "LSOpeningViewLayer", "LSShop", "LSOpeningViewLayer",
                                        "LSLobbyViewLayer", "LSGameViewLayer", "LSLobbyViewLayer"}));
    // A fresh save starts with 20000, so the scripted path leaves the player 5500 poorer on
    // balance.
    EXPECT_EQ(run.cell("select money from gameInfo"), 14500);
    EXPECT_EQ(run.cell("select awpNo from gameInfo"), 1);
    EXPECT_EQ(run.cell("select currentLevel from gameInfo"), 1);
    EXPECT_EQ(run.cell("select hasBuy from weaponInfo where weaponNo=1"), 1);
}

}  // namespace
