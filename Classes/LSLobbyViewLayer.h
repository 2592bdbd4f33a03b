#pragma once
// The level-select table: a scene of its own (return tag 0) or over the opening overlay (1).
#include "engine/Engine.h"

class LSLobbyViewLayer : public engine::LayerColor,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static LSLobbyViewLayer* create();
    static void setMytag(int tag) { mytag = tag; }
    static int mytag;
    // Return tags: a scene of its own, or over the opening overlay.
    static constexpr int kAsScene = 0, kOverOpeningOverlay = 1;

    LSLobbyViewLayer();
    ~LSLobbyViewLayer() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onBackKey() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::TableView* table) override;
    void scrollViewDidZoom(engine::TableView* table) override;

    void pressButton(engine::Node* sender);
    engine::TableView* getTableView() const { return tableView; }

private:
    static bool isTap(engine::Vec2 began, engine::Vec2 ended);
    void openShop();
    void leave();
    void routeTableTouches();
    engine::Sprite* backButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    engine::TableViewCell* currentCell = nullptr;
    engine::Vec2 touchBeganPoint, touchEndedPoint;
    int highestLevel = 0;
    int levelCount = 0;  // set by init()
    engine::TableView* tableView = nullptr;
};
