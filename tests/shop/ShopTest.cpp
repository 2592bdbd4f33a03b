// The shop: guns, the silencer, grenades, ammunition, the choice of gun, the
// catalogue rows, and the back action for every place it is opened from.
#include "../screens/ScreenFixture.h"
#include "LSAdHandler.h"
#include "LSShop.h"

namespace {

using screens::centreOf;
using screens::find;
using screens::frameOf;
using screens::textOf;

constexpr int kBuy = 1, kUse = 10, kChosen = 19;

class Shop : public screens::ScreenTest {
protected:
    void open() {
        LSShop::setMytag(LSShop::kAsScene);
        show(LSShop::scene());
        shop = dynamic_cast<LSShop*>(top());
        ASSERT_NE(shop, nullptr);
    }
    engine::TableViewCell* row(int r) const { return shop->getTableView()->cellAtIndex(static_cast<unsigned>(r)); }
    engine::Node* rowButton(int r, int tag) const { return row(r) ? row(r)->getChildByTag(tag) : nullptr; }
    // The row's button, scrolled into the table's window first.
    void pressRow(int r, int tag) {
        engine::TableView* table = shop->getTableView();
        table->setScrollOffset(static_cast<float>(r) * shop->cellSizeForTable(table).height);
        engine::Node* button = rowButton(r, tag);
        ASSERT_NE(button, nullptr) << "row " << r << " has no button " << tag;
        tapNode(button);
    }
    void tapTab(const char* frame) {
        engine::Node* tab = screens::findFrame(shop, frame);
        ASSERT_NE(tab, nullptr) << frame;
        tapNode(tab);
    }
    // The ammunition section's labels, stock first; empty when the section is not shown.
    std::vector<std::string> section() const {
        engine::Node* bk = screens::findFrame(shop, "LSShopBuyBulletBk.png");
        if (!bk) return {};
        std::vector<std::string> labels;
        for (engine::Node* child : shop->getChildren())
            if (dynamic_cast<engine::Label*>(child) && textOf(child).find('/') != std::string::npos)
                labels.push_back(textOf(child));
        return labels;
    }
    void tapAmmunition() {
        // The section's buy button is the shop's own child, not a row's.
        for (engine::Node* child : shop->getChildren())
            if (frameOf(child) == "LSShopBuy.png") return tapNode(child);
        FAIL() << "no ammunition buy button";
    }
    void ownRifle(int stock, bool chosen) {
        h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=" + std::to_string(stock) + " where weaponNo=1");
        if (chosen) h.sqlExec("update gameInfo set awpNo=1");
    }

    LSShop* shop = nullptr;
};

TEST_F(Shop, ANewPlayerSeesTheSniperRiflesWithoutAmmunition) {
    h.clearTrace();
    h.runScene(LSShop::scene());
    shop = dynamic_cast<LSShop*>(top());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop}));
    EXPECT_EQ(shop->getCurrentTab(), 1);
    EXPECT_EQ(shop->getMoney(), 20000);
    EXPECT_TRUE(section().empty());
    EXPECT_EQ(shop->numberOfCellsInTableView(shop->getTableView()), 3u);
    EXPECT_NE(rowButton(0, kBuy), nullptr);
    EXPECT_NE(screens::findFrame(shop, "AWPSelected.png"), nullptr);
    EXPECT_NE(screens::findFrame(shop, "grenadeUnselected.png"), nullptr);
}

TEST_F(Shop, BuyingAGunWithExactlyItsPriceLeavesNothingAndDoesNotChooseIt) {
    h.sqlExec("update gameInfo set money=5500");
    open();
    screens::StatementLog sql;
    pressRow(0, kBuy);
    EXPECT_EQ(shop->getMoney(), 0);
    EXPECT_EQ(gameInfo("money"), 0);
    EXPECT_EQ(weaponInfo("hasBuy", 1), 1);
    EXPECT_EQ(weaponInfo("bulletNum", 1), 120);
    EXPECT_EQ(gameInfo("awpNo"), 0);
    EXPECT_NE(rowButton(0, kUse), nullptr);
    EXPECT_EQ(rowButton(0, kBuy), nullptr);
    EXPECT_TRUE(section().empty());
    EXPECT_EQ(sql.writes(),
              std::vector<std::string>({"begin immediate", "update gameInfo set money=0",
                                        "update weaponInfo set hasBuy=1,bulletNum=120 where weaponNo == 1", "commit"}));
    EXPECT_TRUE(h.traced("effect selected.mp3"));
    // Nothing is left for the next gun: the purchase does nothing.
    sql.clear();
    pressRow(1, kBuy);
    EXPECT_TRUE(sql.writes().empty());
    EXPECT_EQ(weaponInfo("hasBuy", 4), 0);
}

TEST_F(Shop, UsingAGunChoosesItAndShowsItsAmmunition) {
    ownRifle(120, false);
    h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=60 where weaponNo=4");
    open();
    screens::StatementLog sql;
    pressRow(0, kUse);
    EXPECT_EQ(gameInfo("awpNo"), 1);
    EXPECT_EQ(section(), std::vector<std::string>({"120/120", "140/30"}));
    EXPECT_NE(rowButton(0, kChosen), nullptr);
    EXPECT_EQ(rowButton(0, kUse), nullptr);
    // Choosing the other rifle moves the mark and refills the section.
    pressRow(1, kUse);
    EXPECT_EQ(gameInfo("awpNo"), 4);
    EXPECT_EQ(section(), std::vector<std::string>({"60/120", "160/30"}));
    shop->getTableView()->setScrollOffset(0);
    EXPECT_NE(rowButton(0, kUse), nullptr);
    EXPECT_EQ(rowButton(0, kChosen), nullptr);
    EXPECT_EQ(sql.writes(), std::vector<std::string>({"update gameInfo set awpNo=1", "update gameInfo set awpNo=4"}));
}

// One pack is one magazine; a smaller amount that fills the gun up costs its share, truncated.
TEST_F(Shop, AmmunitionFillsUpByPacksAndStopsAtTheMaximum) {
    struct Case {
        int stock;
        int bought;
        int cost;
    };
    for (const Case c : {Case{110, 10, 46}, Case{0, 30, 140}, Case{89, 30, 140}, Case{119, 1, 4}, Case{120, 0, 0}}) {
        SCOPED_TRACE(c.stock);
        ownRifle(c.stock, true);
        h.sqlExec("update gameInfo set money=1000");
        open();
        screens::StatementLog sql;
        tapAmmunition();
        EXPECT_EQ(weaponInfo("bulletNum", 1), c.stock + c.bought);
        EXPECT_EQ(gameInfo("money"), 1000 - c.cost);
        EXPECT_EQ(shop->getMoney(), 1000 - c.cost);
        EXPECT_EQ(section().front(), std::to_string(c.stock + c.bought) + "/120");
        if (c.bought > 0)
            EXPECT_EQ(
                sql.writes(),
                std::vector<std::string>(
                    {"begin immediate", "update gameInfo set money=" + std::to_string(1000 - c.cost),
                     "update weaponInfo set bulletNum=" + std::to_string(c.stock + c.bought) + " where weaponNo=1",
                     "commit"}));
        else
            EXPECT_TRUE(sql.writes().empty());
    }
}

TEST_F(Shop, AmmunitionTheMoneyDoesNotCoverIsNotSold) {
    ownRifle(0, true);
    h.sqlExec("update gameInfo set money=139");
    open();
    tapAmmunition();
    EXPECT_EQ(weaponInfo("bulletNum", 1), 0);
    EXPECT_EQ(gameInfo("money"), 139);
}

TEST_F(Shop, TheSilencerSellsOnceAndGrenadesWithoutLimit) {
    open();
    tapTab("grenadeUnselected.png");
    EXPECT_EQ(shop->getCurrentTab(), 4);
    EXPECT_EQ(shop->numberOfCellsInTableView(shop->getTableView()), 2u);
    screens::StatementLog sql;
    pressRow(0, kBuy);
    EXPECT_EQ(weaponInfo("hasBuy", 10), 1);
    EXPECT_EQ(rowButton(0, kBuy), nullptr);
    for (int i = 0; i < 3; ++i) pressRow(1, kBuy);
    EXPECT_EQ(weaponInfo("bulletNum", 11), 3);
    EXPECT_EQ(gameInfo("money"), 20000 - 800 - 3 * 300);
    const std::vector<std::string> writes = sql.writes();
    ASSERT_EQ(writes.size(), 16u);  // four purchases, each its own transaction
    EXPECT_EQ(writes[2], "update weaponInfo set hasBuy == 1 where weaponNo == 10");
    EXPECT_EQ(writes[6], "update weaponInfo set bulletNum == 1 where weaponNo == 11");
    EXPECT_EQ(writes[14], "update weaponInfo set bulletNum == 3 where weaponNo == 11");
    // The silencer's row stays without a button in every later build of the table.
    tapTab("AWPUnselected.png");
    tapTab("grenadeUnselected.png");
    shop->getTableView()->setScrollOffset(0);
    EXPECT_EQ(rowButton(0, kBuy), nullptr);
}

TEST_F(Shop, TheGrenadeRowShowsTheCountItSells) {
    h.sqlExec("update weaponInfo set bulletNum=7 where weaponNo=11");
    open();
    tapTab("grenadeUnselected.png");
    auto countLabel = [&] {
        for (engine::Node* child : row(1)->getChildren())
            if (dynamic_cast<engine::Label*>(child) && static_cast<engine::Label*>(child)->getFontSize() == 50)
                return textOf(child);
        return std::string("none");
    };
    pressRow(1, kBuy);
    EXPECT_EQ(countLabel(), "8");
    EXPECT_NE(rowButton(1, kBuy), nullptr);
}

TEST_F(Shop, SwitchingTabsCarriesTheAmmunitionSectionOfEachKind) {
    ownRifle(120, true);
    open();
    EXPECT_EQ(section(), std::vector<std::string>({"120/120", "140/30"}));
    h.clearTrace();
    tapTab("grenadeUnselected.png");
    EXPECT_TRUE(section().empty());
    EXPECT_TRUE(h.traced("effect selectWeapon.mp3"));
    EXPECT_NE(screens::findFrame(shop, "grenadeSelected.png"), nullptr);
    tapTab("AWPUnselected.png");
    EXPECT_EQ(section(), std::vector<std::string>({"120/120", "140/30"}));
    tapTab("machineGunUnselected.png");
    EXPECT_TRUE(section().empty()) << "no machine gun is chosen";
    h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=300 where weaponNo=5");
    h.sqlExec("update gameInfo set machineGunNo=5");
    tapTab("AWPUnselected.png");
    tapTab("machineGunUnselected.png");
    EXPECT_EQ(section(), std::vector<std::string>({"300/450", "100/50"}));
    tapTab("AWPUnselected.png");
    EXPECT_EQ(section(), std::vector<std::string>({"120/120", "140/30"}));
    // The selected tab again does nothing.
    h.clearTrace();
    tapTab("AWPSelected.png");
    EXPECT_FALSE(h.traced("effect selectWeapon.mp3"));
}

TEST_F(Shop, CatalogueRowsShowTheirFigures) {
    ownRifle(120, true);
    h.sqlExec("update weaponInfo set hasBuy=1 where weaponNo=4");
    open();
    auto texts = [&](int r) {
        std::vector<std::string> out;
        for (engine::Node* child : row(r)->getChildren())
            if (dynamic_cast<engine::Label*>(child)) out.push_back(textOf(child));
        return out;
    };
    EXPECT_EQ(texts(0), std::vector<std::string>({"5500", "MAGAZINE CAP.   30", "RELOAD TIME   1.6"}));
    EXPECT_NE(rowButton(0, kChosen), nullptr);
    EXPECT_EQ(rowButton(0, kBuy), nullptr);
    shop->getTableView()->setScrollOffset(shop->getTableView()->getMaxScrollOffset());
    EXPECT_EQ(texts(2), std::vector<std::string>({"7000", "MAGAZINE CAP.   30", "RELOAD TIME   1.3"}));
    EXPECT_NE(rowButton(1, kUse), nullptr);
    EXPECT_NE(rowButton(2, kBuy), nullptr);
    EXPECT_EQ(frameOf(row(2)->getChildren().back()), "LSShopAWP3.png");
    tapTab("grenadeUnselected.png");
    EXPECT_EQ(texts(0), std::vector<std::string>({"800"}));
}

// A row button outside the table's window is clipped away and cannot be pressed.
TEST_F(Shop, AButtonScrolledOutOfTheWindowIsNotPressed) {
    open();
    engine::TableView* table = shop->getTableView();
    engine::Node* buy = rowButton(1, kBuy);
    ASSERT_NE(buy, nullptr);
    const engine::Vec2 p = centreOf(buy);
    if (p.y >= table->getPositionY()) GTEST_SKIP() << "row 1's button shows in the window";
    h.tap(p);
    h.step();
    EXPECT_EQ(weaponInfo("hasBuy", 4), 0);
    EXPECT_EQ(gameInfo("money"), 20000);
}

// Over another screen the shop hands control back to it; the code is the one of the screen returned to.
TEST_F(Shop, BackOverAnotherScreenGivesItsInputBack) {
    struct Case {
        int tag;
        int code;
    };
    for (const bool byKey : {false, true}) {
        for (const Case c :
             {Case{LSShop::kOverOpeningOverlay, kStatusOpening}, Case{LSShop::kOverVictory, kStatusVictory},
              Case{LSShop::kOverFailure, kStatusFailure}, Case{LSShop::kOverLobby, kStatusLobby}}) {
            SCOPED_TRACE(testing::Message() << "tag " << c.tag << (byKey ? " by key" : " by button"));
            auto* opener = engine::Layer::create();
            show(screens::sceneOf(opener));
            LSShop::setMytag(c.tag);
            shop = LSShop::create();
            opener->addChild(shop, 3);
            opener->setTouchEnabled(false);
            opener->setKeypadEnabled(false);
            h.step();
            backBy(byKey, screens::findFrame(shop, "LSBack.png"));
            EXPECT_EQ(find<LSShop>(opener, "LSShop"), nullptr);
            EXPECT_TRUE(opener->isTouchEnabled());
            EXPECT_TRUE(opener->isKeypadEnabled());
            EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop, c.code}));
        }
    }
}

TEST_F(Shop, AnUnknownTagLeavesTheShopOpen) {
    LSShop::setMytag(9);
    show(screens::sceneOf(LSShop::create()));
    h.back();
    h.step();
    EXPECT_EQ(topName(), "LSShop");
    EXPECT_TRUE(h.statusCodes().empty());
}

}  // namespace
