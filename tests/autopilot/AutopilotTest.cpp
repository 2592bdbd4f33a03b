// Every level must stay winnable with the cheapest machine gun alone: the
// autopilot plays a spread of levels and seeds through the runner's script
// lines and must win each one. (docs/balance.md has all 20 levels.)
#include <gtest/gtest.h>

#include <string>

#include "Autopilot.h"
#include "GameSession.h"

namespace {

struct Game {
    int level;
    long seed;
};

class MachineGunAlone : public ::testing::TestWithParam<Game> {};

TEST_P(MachineGunAlone, WinsTheLevel) {
    const Game g = GetParam();
    const Profile profile = machineGunProfile();
    GameSession game(DUNMARROW_ASSET_DIR, g.seed, g.level, profile.gear);
    const GameResult r = Autopilot(game, profile, g.seed).play(g.level);
    EXPECT_TRUE(r.won) << "level " << g.level << ", seed " << g.seed << ": " << r.ending << " after " << r.secondsUsed
                       << " s, " << r.shots << " shots, " << r.hitsTaken << " hits taken";
    EXPECT_GT(r.moneyEarned, 0);
}

// The first level, one with the armoured vehicle, a two-helicopter level, and the last.
INSTANTIATE_TEST_SUITE_P(Autopilot, MachineGunAlone,
                         ::testing::Values(Game{1, 1}, Game{2, 2}, Game{9, 3}, Game{14, 1}, Game{20, 2}),
                         [](const ::testing::TestParamInfo<Game>& p) {
                             return "level" + std::to_string(p.param.level) + "seed" + std::to_string(p.param.seed);
                         });

}  // namespace
