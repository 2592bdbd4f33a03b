// The level select: locks, taps against drags, the shop over it and its back actions.
#include "LSAdHandler.h"
#include "LSGameViewLayer.h"
#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSOpeningView.h"
#include "LSShop.h"
#include "ScreenFixture.h"

namespace {

using screens::centreOf;
using screens::find;
using screens::textOf;

// `lobby` and `table` are null until `open` has run, so each test calls it before using the other
// helpers.
class Lobby : public screens::ScreenTest {
protected:
    // Writes the save first and builds the lobby from it afterwards. Weapon 1 is owned, stocked
    // and chosen, so the levels can be tapped with a gun in hand. Calling it again replaces the
    // lobby and both pointers.
    void open(int highestLevel) {
        h.sqlExec("update gameInfo set level=" + std::to_string(highestLevel));
        h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=1");
        h.sqlExec("update gameInfo set awpNo=1");
        LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kAsScene);
        show(LSLobbyView::scene());
        lobby = dynamic_cast<LSLobbyViewLayer*>(top());
        ASSERT_NE(lobby, nullptr);
        table = lobby->getTableView();
    }
    // The picture of level n, in whichever row of the table holds it.
    engine::Node* level(int n) const {
        // Two levels share a row and each picture's tag is its level number: levels 3 and 4 give
        // (3 - 1) / 2 = 1 and (4 - 1) / 2 = 1, level 20 gives row 9. The result is null when the
        // table has no cell for that row.
        engine::TableViewCell* row = table->cellAtIndex(static_cast<unsigned>((n - 1) / 2));
        return row ? row->getChildByTag(n) : nullptr;
    }
    // What lies over level n's picture: its number, or the lock.
    std::string overlayOf(int n) const {
        engine::Node* picture = level(n);
        if (!picture) return "no picture";
        const auto& siblings = picture->getParent()->getChildren();
        // The overlay is a sibling placed at exactly the picture's position. A label yields its
        // text, anything else the name of its frame, so "2" means open and "LSLock.png" means
        // locked.
        for (engine::Node* node : siblings)
            if (node != picture && node->getPosition() == picture->getPosition())
                return dynamic_cast<engine::Label*>(node) ? textOf(node) : screens::frameOf(node);
        // The picture is there but nothing lies over it.
        return {};
    }
    void scrollTo(float offset) { table->setScrollOffset(offset); }

    LSLobbyViewLayer* lobby = nullptr;
    engine::TableView* table = nullptr;
};

TEST_F(Lobby, EnteringReportsFive) {
    open(1);
    // The entry made by `open` does not count in the code lists these tests expect, so the lobby
    // is entered a second time here, directly, to have its code recorded.
    h.runScene(LSLobbyView::scene());
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusLobby}));
}

TEST_F(Lobby, AFreshSaveOpensOnlyLevelOne) {
    open(1);
    EXPECT_EQ(overlayOf(1), "1");
    EXPECT_EQ(overlayOf(2), "LSLock.png");
    EXPECT_EQ(overlayOf(3), "LSLock.png");
    ASSERT_NE(level(2), nullptr);
    // The locked level is tapped first, because a tap that works leaves the lobby.
    h.tap(centreOf(level(2)));
    h.step();
    ASSERT_EQ(topName(), "LSLobbyViewLayer") << "a locked level left the lobby";
    h.tap(centreOf(level(1)));
    h.step();
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_EQ(LSGameViewLayer::getLevel(), 1);
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusBattle}));
}

TEST_F(Lobby, AfterTheLastLevelIsWonAllTwentyAreOpen) {
    // One past the last level, the value that stands for level 20 having been won.
    open(21);
    // Levels 19 and 20 are in the last row, so the table is scrolled to its end before they are
    // read and tapped.
    scrollTo(table->getMaxScrollOffset());
    EXPECT_EQ(overlayOf(19), "19");
    EXPECT_EQ(overlayOf(20), "20");
    ASSERT_NE(level(20), nullptr);
    h.tap(centreOf(level(20)));
    h.step();
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_EQ(LSGameViewLayer::getLevel(), 20);
}

// A tap moves at most 10 points each way, counted in whole points.
TEST_F(Lobby, ATapStartsALevelAndADragDoesNot) {
    struct Case {
        engine::Vec2 move;
        bool starts;
    };
    // The fraction is cut off towards zero before the comparison: 10.9 counts as 10 and still
    // taps, 11 does not. -10.5 counts as -10; rounding down would make it -11 and turn the tap
    // into a drag.
    for (const Case c : {Case{{0, 0}, true}, Case{{10.9f, -10.9f}, true}, Case{{-10.5f, 0}, true}, Case{{11, 0}, false},
                         Case{{0, -11.2f}, false}, Case{{-40, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << "moved by " << c.move.x << "," << c.move.y);
        // Opened anew for each case, since a case that starts a level leaves the lobby.
        open(21);
        ASSERT_NE(level(3), nullptr);
        const engine::Vec2 p = centreOf(level(3));
        h.down(0, p);
        h.step();
        h.move(0, p + c.move);
        h.step();
        h.up(0, p + c.move);
        h.step();
        EXPECT_EQ(topName(), c.starts ? "LSGameViewLayer" : "LSLobbyViewLayer");
    }
}

// The table sees the touches first and keeps them across its re-registration on every scroll.
TEST_F(Lobby, ADragScrollsTheTableAllTheWay) {
    open(21);
    // The drag below covers 200 points; with less room the offset would stop at its limit and the
    // exact comparison would fail.
    ASSERT_GT(table->getMaxScrollOffset(), 200.0f);
    h.down(0, {400, 100});
    for (int i = 1; i <= 5; ++i) {
        h.step();
        // Five moves of 40 points take the finger from y 100 to 300. The release is at that same
        // point and adds nothing, so the offset must equal the full 200.
        h.move(0, {400, 100.0f + 40.0f * static_cast<float>(i)});
    }
    h.up(0, {400, 300});
    h.step();
    EXPECT_FLOAT_EQ(table->getScrollOffset(), 200.0f);
    EXPECT_EQ(topName(), "LSLobbyViewLayer");
}

// A row scrolled up under the button band is clipped there and cannot be tapped.
TEST_F(Lobby, ARowHiddenUnderTheButtonsIsNotTapped) {
    open(21);
    ASSERT_NE(level(4), nullptr);
    // Lifts level 4's picture until its centre is at y 385, inside the button band. Scrolling
    // raises the rows point for point from an offset of 0, so a centre at 200 would need an offset
    // of 185.
    scrollTo(385.0f - centreOf(level(4)).y);
    // Looked up again after the scroll instead of keeping the earlier pointer, as the table may
    // have rebuilt its cells.
    ASSERT_NE(level(4), nullptr);
    const engine::Vec2 hidden{centreOf(level(4)).x, 385};
    // The picture really does reach the tapped point, so only the clipping can keep the tap from
    // it.
    ASSERT_TRUE(screens::worldBox(level(4)).containsPoint(hidden));
    // The point must miss both buttons too, or the tap would test a button and not the hidden row.
    for (const char* button : {"LSBack.png", "LSLobbyShopButton.png"})
        ASSERT_FALSE(screens::worldBox(screens::findFrame(lobby, button)).containsPoint(hidden)) << button;
    h.tap(hidden);
    h.step();
    EXPECT_EQ(topName(), "LSLobbyViewLayer");
}

TEST_F(Lobby, TheShopOverTheLobbyHandsControlBackWithFive) {
    open(1);
    tapNode(screens::findFrame(lobby, "LSLobbyShopButton.png"));
    auto* shop = find<LSShop>(lobby, "LSShop");
    ASSERT_NE(shop, nullptr);
    // The tag tells the shop whom to hand control back to when it closes.
    EXPECT_EQ(LSShop::mytag, LSShop::kOverLobby);
    EXPECT_EQ(shop->getZOrder(), 3);
    EXPECT_FALSE(lobby->isTouchEnabled());
    EXPECT_FALSE(lobby->isKeypadEnabled());
    h.back();
    h.step();
    EXPECT_EQ(find<LSShop>(lobby, "LSShop"), nullptr);
    EXPECT_TRUE(lobby->isTouchEnabled());
    EXPECT_TRUE(lobby->isKeypadEnabled());
    // Closing the shop reports the lobby again although no new scene was made: it was a child of
    // the lobby, which stayed up underneath with its input off.
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop, kStatusLobby}));
    EXPECT_EQ(topName(), "LSLobbyViewLayer");
}

TEST_F(Lobby, BackAsASceneOfItsOwnOpensANewOpeningScreen) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        // Both ways back leave the lobby, so each round needs a fresh one.
        open(1);
        backBy(byKey, screens::findFrame(lobby, "LSBack.png"));
        EXPECT_EQ(topName(), "LSOpeningViewLayer");
        EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusOpening}));
    }
}

}  // namespace
