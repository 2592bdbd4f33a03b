// Several endings under way at once end in exactly one result screen, and a
// victory unlocks the next level only when it was the highest one.
#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSFailure.h"
#include "LSVictory.h"

namespace {

using battletest::childrenOf;

class EndingTest : public battletest::BattleTest {
protected:
    static void post(const char* name) { engine::NotificationCenter::instance().postNotification(name); }
    std::size_t victories() const { return childrenOf<LSVictory>(battle).size(); }
    std::size_t failures() const { return childrenOf<LSFailure>(battle).size(); }
    int resultCodes() const {
        int n = 0;
        for (int code : h.statusCodes()) n += code == kStatusVictory || code == kStatusFailure;
        return n;
    }
};

TEST_F(EndingTest, TwoGameOversASecondApartShowOneFailureScreen) {
    start(1, battletest::machineGunner());
    post("GameOver");
    h.wait(1.0);
    post("GameOver");
    h.wait(1.9);
    EXPECT_EQ(failures(), 0u);
    h.wait(0.2);
    EXPECT_EQ(failures(), 1u);
    h.wait(3.0);
    EXPECT_EQ(failures(), 1u);
    EXPECT_EQ(resultCodes(), 1);
}

TEST_F(EndingTest, AVictoryDuringTheTimeOverAnimationWins) {
    start(1, battletest::machineGunner());
    battle->timeOverAnimation();  // the failure screen would come 4 s later
    h.wait(0.5);
    post("MissionSuccess");
    h.wait(2.9);
    EXPECT_EQ(victories() + failures(), 0u);
    h.wait(0.2);
    EXPECT_EQ(victories(), 1u);
    h.wait(4.0);
    EXPECT_EQ(failures(), 0u);
    EXPECT_EQ(resultCodes(), 1);
}

struct UnlockCase {
    int highest;
    int played;
    int stored;
};

class EndingUnlockTest : public EndingTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(EndingUnlockTest, OnlyWinningTheHighestLevelUnlocksTheNext) {
    const UnlockCase& c = GetParam();
    start(c.played, battletest::machineGunner(c.highest));
    post("MissionSuccess");
    h.wait(3.1);
    ASSERT_EQ(victories(), 1u);
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Results, EndingUnlockTest,
                         ::testing::Values(UnlockCase{1, 1, 2}, UnlockCase{5, 5, 6}, UnlockCase{6, 5, 6},
                                           UnlockCase{20, 20, 21}),
                         [](const auto& tp) {
                             return "Highest" + std::to_string(tp.param.highest) + "Played" +
                                    std::to_string(tp.param.played);
                         });

}  // namespace
