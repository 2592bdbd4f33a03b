// The victory and failure screens laid over an ended battle: the award rows,
// the money credited once, and the four buttons.
#include <type_traits>

#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSFailure.h"
#include "LSLobbyViewLayer.h"
#include "LSShop.h"
#include "LSVictory.h"

namespace {

class ResultScreenTest : public battletest::BattleTest {
protected:
    // Ends the battle the way its level-won or level-lost sequence finishes,
    // after `headshots` headshots, and returns the screen laid over it.
    template <class Screen>
    Screen* endWith(int headshots) {
        for (int i = 0; i < headshots; ++i) battle->shootHeadNumIncreased();
        if constexpr (std::is_same_v<Screen, LSVictory>)
            battle->missionSuccess1(nullptr);
        else
            battle->gameOver1(nullptr);
        const auto screens = battletest::childrenOf<Screen>(battle);
        return screens.empty() ? nullptr : screens.back();
    }
};

struct AwardCase {
    const char* name;
    bool victory;
    int headshots;
    std::vector<std::string> rows;
    int credited;
};

class ResultScreenAwardTest : public ResultScreenTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(ResultScreenAwardTest, RowsShowTheAwardAndTheMoneyGrowsByItsTotal) {
    const AwardCase& c = GetParam();
    start(1, battletest::machineGunner());
    const int before = money();
    h.clearTrace();
    engine::Node* screen = c.victory ? static_cast<engine::Node*>(endWith<LSVictory>(c.headshots))
                                     : static_cast<engine::Node*>(endWith<LSFailure>(c.headshots));
    EXPECT_EQ(h.statusCodes(), std::vector<int>({c.victory ? kStatusVictory : kStatusFailure}));
    EXPECT_EQ(battletest::labelTexts(screen), c.rows);
    EXPECT_EQ(money(), before + c.credited);
    EXPECT_EQ(battle->getMoneyLabel()->getString(), std::to_string(before + c.credited));

    // Captions at x 203 and amounts at x 571, rows 40 apart from y 300.
    const auto labels = battletest::childrenOf<engine::Label>(screen);
    ASSERT_EQ(labels.size(), 7u);
    const engine::Vec2 expected[] = {{203, 300}, {571, 300}, {203, 260}, {571, 260},
                                     {203, 220}, {571, 220}, {203, 180}};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->getPosition(), expected[i]) << labels[i]->getString();
        EXPECT_EQ(labels[i]->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(labels[i]->getFontName(), "Arial");
        EXPECT_EQ(labels[i]->getFontSize(), 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ResultScreenAwardTest,
                         ::testing::Values(AwardCase{"VictoryWithoutHeadshots",
                                                     true,
                                                     0,
                                                     {"Headshot:  0", "0", "Hostage:    1", "100",
                                                      "Mission Success:", "200", "Award:        0 + 100 + 200 = 300"},
                                                     300},
                                           AwardCase{"VictoryWithThreeHeadshots",
                                                     true,
                                                     3,
                                                     {"Headshot:  3", "90", "Hostage:    1", "100",
                                                      "Mission Success:", "200", "Award:        90 + 100 + 200 = 390"},
                                                     390},
                                           AwardCase{"FailureWithoutHeadshots",
                                                     false,
                                                     0,
                                                     {"Headshot:  0", "0", "Hostage:    0", "0", "Mission Failed:", "0",
                                                      "Award:        0 + 0 + 0 = 0"},
                                                     0},
                                           AwardCase{"FailureWithTwoHeadshots",
                                                     false,
                                                     2,
                                                     {"Headshot:  2", "60", "Hostage:    0", "0",
                                                      "Mission Failed:", "0", "Award:        60 + 0 + 0 = 60"},
                                                     60}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ResultScreenTest, AFailureWithNothingToAwardWritesNothing) {
    start(1, battletest::machineGunner());
    h.sqlExec("update gameInfo set money=-5");  // an edited save: any write would change it
    endWith<LSFailure>(0);
    EXPECT_EQ(money(), -5);
}

TEST_F(ResultScreenTest, TheAwardIsCreditedOnce) {
    start(1, battletest::machineGunner());
    const int before = money();
    LSVictory* victory = endWith<LSVictory>(1);
    ASSERT_NE(victory, nullptr);
    victory->showBalance(1, 1);
    EXPECT_EQ(money(), before + 330);
    EXPECT_EQ(battletest::labelTexts(victory).size(), 7u);
}

TEST_F(ResultScreenTest, TheButtonsSitInOneRowTwentyPointsApart) {
    start(1, battletest::machineGunner());
    const LSVictory* victory = endWith<LSVictory>(0);
    const float step = victory->getShopButton()->getContentSize().width + 20;
    EXPECT_EQ(victory->getReplayButton()->getPosition(), engine::Vec2(200, 130));
    EXPECT_EQ(victory->getShopButton()->getPosition(), engine::Vec2(200 + step, 130));
    EXPECT_EQ(victory->getSelectButton()->getPosition(), engine::Vec2(200 + 2 * step, 130));
    EXPECT_EQ(victory->getNextLevelButton()->getPosition(), engine::Vec2(200 + 3 * step, 130));
    const LSFailure* failure = endWith<LSFailure>(0);
    EXPECT_EQ(failure->getReplayButton()->getPosition(), engine::Vec2(240, 130));
    EXPECT_EQ(failure->getSelectButton()->getPosition(), engine::Vec2(240 + 2 * step, 130));
}

// ---- buttons ----------------------------------------------------------------

// Run once over the victory screen and once over the failure screen.
class ResultScreenButtonTest : public ResultScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    bool victory() const { return GetParam(); }
    engine::Layer* endTheLevel() {
        if (victory()) return endWith<LSVictory>(0);
        return endWith<LSFailure>(0);
    }
    enum class Button { Replay, Shop, Select };
    template <class Screen>
    static engine::Sprite* buttonOf(const Screen* screen, Button which) {
        switch (which) {
            case Button::Replay:
                return screen->getReplayButton();
            case Button::Shop:
                return screen->getShopButton();
            case Button::Select:
                return screen->getSelectButton();
        }
        return nullptr;
    }
    static engine::Vec2 button(engine::Layer* screen, Button which) {
        if (const auto* v = dynamic_cast<LSVictory*>(screen)) return buttonOf(v, which)->getPosition();
        return buttonOf(static_cast<LSFailure*>(screen), which)->getPosition();
    }
};

TEST_P(ResultScreenButtonTest, ReplayStartsTheSameLevelAgain) {
    start(4, battletest::machineGunner(4));
    engine::Layer* screen = endTheLevel();
    const engine::Node* ended = battle;
    h.tap(button(screen, Button::Replay));
    h.step();
    EXPECT_NE(h.mainLayer(), ended);
    EXPECT_EQ(h.mainLayer()->getName(), "LSGameViewLayer");
    EXPECT_EQ(LSGameViewLayer::getLevel(), 4);
}

TEST_P(ResultScreenButtonTest, SelectOpensTheLobbyAsASceneOfItsOwn) {
    start(1, battletest::machineGunner());
    LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kOverOpeningOverlay);
    h.tap(button(endTheLevel(), Button::Select));
    h.step();
    EXPECT_EQ(h.mainLayer()->getName(), "LSLobbyViewLayer");
    EXPECT_EQ(LSLobbyViewLayer::mytag, LSLobbyViewLayer::kAsScene);
}

TEST_P(ResultScreenButtonTest, TheShopOpensOverTheScreenAndLeavesItAsItWas) {
    start(1, battletest::machineGunner());
    const int before = money();
    engine::Layer* screen = endTheLevel();
    const int credited = money() - before;
    h.clearTrace();
    h.tap(button(screen, Button::Shop));
    const auto shops = battletest::childrenOf<LSShop>(screen);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(LSShop::mytag, victory() ? LSShop::kOverVictory : LSShop::kOverFailure);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_EQ(shops[0]->getPosition(), engine::Vec2(0, 0));

    h.back();  // leaving the shop
    h.step();
    EXPECT_TRUE(battletest::childrenOf<LSShop>(screen).empty());
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop, victory() ? kStatusVictory : kStatusFailure}));
    EXPECT_EQ(money() - before, credited);

    // Nothing but a button does anything; the buttons work again.
    h.tap({400, 420});
    h.step();
    EXPECT_EQ(h.mainLayer(), battle);
    EXPECT_TRUE(battletest::childrenOf<LSShop>(screen).empty());
    h.tap(button(screen, Button::Select));
    h.step();
    EXPECT_EQ(h.mainLayer()->getName(), "LSLobbyViewLayer");
}

INSTANTIATE_TEST_SUITE_P(Results, ResultScreenButtonTest, ::testing::Bool(),
                         [](const auto& tp) { return std::string(tp.param ? "Victory" : "Failure"); });

struct NextCase {
    int level;
    const char* scene;
    int levelAfter;
};

class ResultScreenNextLevelTest : public ResultScreenTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(ResultScreenNextLevelTest, GoesOnOrAfterTheLastLevelToTheLobby) {
    const NextCase& c = GetParam();
    start(c.level, battletest::machineGunner(c.level));
    LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kOverOpeningOverlay);
    h.tap(endWith<LSVictory>(0)->getNextLevelButton()->getPosition());
    h.step();
    EXPECT_EQ(h.mainLayer()->getName(), c.scene);
    EXPECT_EQ(LSGameViewLayer::getLevel(), c.levelAfter);
    if (c.levelAfter == c.level) {
        EXPECT_EQ(LSLobbyViewLayer::mytag, LSLobbyViewLayer::kAsScene);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ResultScreenNextLevelTest,
                         ::testing::Values(NextCase{5, "LSGameViewLayer", 6}, NextCase{20, "LSLobbyViewLayer", 20}),
                         [](const auto& tp) { return "Level" + std::to_string(tp.param.level); });

}  // namespace
