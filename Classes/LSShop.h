/*
 * Declares one layer that is at once the shop screen and the data source and delegate of its own
 * table, so row building and row taps come back to the same object. Whoever opens the shop stores
 * a return tag with setMytag() first and then calls create(), as the result screens do. Tabs and
 * rows are addressed by number, and the selected tab, the balance and the labels to refresh are
 * kept as fields between touches.
 */
#pragma once
// The shop: guns, the silencer, grenades and ammunition; the choice of gun to carry.
#include <string>

#include "engine/Engine.h"

class LSShop : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static LSShop* create();
    static engine::Scene* scene();
    static void setMytag(int tag) { mytag = tag; }
    // One value for the whole class, which outlives a single shop: a tag from an earlier opening
    // stays in force until setMytag() replaces it. Opening over a victory therefore stores 3
    // before the shop is created.
    static int mytag;
    // Return tags: where the back action leads.
    static constexpr int kAsScene = 0, kOverOpeningOverlay = 1, kOverPausedBattle = 2, kOverVictory = 3,
                         kOverFailure = 4, kOverLobby = 5;

    LSShop();
    ~LSShop() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onBackKey() override;

    // catalogue table
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::TableView* table) override;
    void scrollViewDidZoom(engine::TableView* table) override;

    bool pressBuyOrUse(engine::Vec2 point);
    bool pressBuyButton(int tab, int row);
    void pressUseButton(int tab, int row);
    void buyBullet(int weaponNo);
    void showBuyBulletSection(int weaponNo);
    void updateBuyBulletSection(int weaponNo);
    void removeBuyBulletSection();
    void updateBalanceLabel();
    void updateGrenadeNumlabel(int count);

    int getMoney() const { return money; }
    int getCurrentTab() const { return currentTab; }
    engine::TableView* getTableView() const { return tableView; }

private:
    engine::Sprite* addTab(const char* frame, float y);
    engine::Sprite* tabButton(int tab) const;
    void backAction();
    void switchTab(int tab);
    void replaceTableView();
    void routeTableTouches();
    int gunButton(int tab, int row) const;
    static void addRowButton(engine::Node* cell, int tag, engine::Size cellSize);
    bool spend(int price);
    static std::string stockText(int weaponNo);
    static std::string packText(int weaponNo);

    // Null until set. Unlike grenadeNumLabel, these plain pointers do not keep their nodes alive,
    // so none may be used once its node has gone.
    engine::Sprite* bulletSectionBk = nullptr;
    engine::Label* bulletStockLabel = nullptr;
    engine::Label* bulletPriceLabel = nullptr;
    engine::Sprite* buyBulletButton = nullptr;
    // Kept by the shop beyond its row, which the table may rebuild or drop at any scroll.
    engine::RefPtr<engine::Label> grenadeNumLabel;
    engine::Label* balanceLabel = nullptr;
    int money = 0;
    engine::TableView* tableView = nullptr;
    int currentTab = 1;
    engine::Sprite* awpTab = nullptr;
    engine::Sprite* machineGunTab = nullptr;
    engine::Sprite* pistolTab = nullptr;
    engine::Sprite* grenadeTab = nullptr;
    engine::Sprite* backButton = nullptr;
};
