#include "LSLobbyViewLayer.h"

#include <cstdlib>

#include "LSGameViewLayer.h"
#include "LSOpeningView.h"
#include "LSShop.h"
#include "ScreenKit.h"
#include "tables/LevelCount.h"

namespace {

constexpr float kCellMargin = 20;
constexpr int kTapSlop = 10;
// Above the table, where the back and shop buttons sit.
constexpr float kButtonBand = 100;

}  // namespace

int LSLobbyViewLayer::mytag = kAsScene;

bool LSLobbyViewLayer::isTap(engine::Vec2 began, engine::Vec2 ended) {
    return std::abs(static_cast<int>(ended.x - began.x)) <= kTapSlop &&
           std::abs(static_cast<int>(ended.y - began.y)) <= kTapSlop;
}

LSLobbyViewLayer* LSLobbyViewLayer::create() { return engine::create<LSLobbyViewLayer>(); }

LSLobbyViewLayer::LSLobbyViewLayer() { setName("LSLobbyViewLayer"); }

LSLobbyViewLayer::~LSLobbyViewLayer() = default;

bool LSLobbyViewLayer::init() {
    if (!initWithColor({255, 255, 255, 255})) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    levelCount = kLevelCount;
    highestLevel = screen::savedHighestLevel();

    engine::Sprite* background = screen::imageSprite("LobbyBk.png");
    screen::addSprite(this, background, {win.width / 2, background->getContentSize().height / 2});

    backButton = screen::frameSprite("LSBack.png");
    const engine::Size back = backButton->getContentSize();
    screen::addSprite(this, backButton, {back.width / 2, win.height - back.height / 2});
    shopButton = screen::frameSprite("LSLobbyShopButton.png");
    const engine::Size shop = shopButton->getContentSize();
    screen::addSprite(this, shopButton, {win.width - shop.width / 2, win.height - shop.height / 2});

    tableView = engine::TableView::create(this, {win.width, win.height - kButtonBand});
    tableView->setDelegate(this);
    tableView->setPosition(0, 0);
    tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    addChild(tableView, 0);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LSLobbyViewLayer::onEnter() {
    LayerColor::onEnter();
    routeTableTouches();
    screen::reportStatus(kStatusLobby);
}

// The table sees every touch first, for dragging, without taking it from this layer.
void LSLobbyViewLayer::routeTableTouches() {
    if (!tableView || !tableView->isRunning()) return;
    auto& dispatcher = engine::TouchDispatcher::instance();
    dispatcher.removeDelegate(static_cast<engine::TargetedTouchDelegate*>(tableView));
    dispatcher.addTargetedDelegate(tableView, -128, false);
}

void LSLobbyViewLayer::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    touchBeganPoint = touch->getLocation();
    if (screen::hits(backButton, touchBeganPoint))
        leave();
    else if (screen::hits(shopButton, touchBeganPoint))
        openShop();
}

void LSLobbyViewLayer::onTouchesMoved(const engine::TouchList&) {}

void LSLobbyViewLayer::onTouchesEnded(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    touchEndedPoint = touch->getLocation();
    if (!isTap(touchBeganPoint, touchEndedPoint)) return;
    // Rows scrolled up under the button band are clipped there: a touch that
    // misses the table's window must not start a level nobody sees.
    const engine::Rect visible(tableView->getPosition(), tableView->getViewSize());
    if (!visible.containsPoint(touchEndedPoint)) return;
    const unsigned rows = numberOfCellsInTableView(tableView);
    for (unsigned i = 0; i < rows; ++i) {
        currentCell = tableView->cellAtIndex(i);
        if (!currentCell) continue;
        const engine::Vec2 inCell = currentCell->convertToNodeSpace(touchEndedPoint);
        for (int k = 1; k <= 2; ++k) {
            const int n = 2 * static_cast<int>(i) + k;
            if (n > levelCount) break;
            engine::Node* level = currentCell->getChildByTag(n);
            if (screen::hits(level, inCell)) {
                currentCell = nullptr;
                pressButton(level);
                return;
            }
        }
    }
    currentCell = nullptr;
}

void LSLobbyViewLayer::pressButton(engine::Node* sender) {
    const int n = sender->getTag();
    if (n > highestLevel) return;
    LSGameViewLayer::setLevel(n);
    engine::Director::instance().replaceScene(LSGameViewLayer::scene());
}

void LSLobbyViewLayer::openShop() {
    screen::setInputEnabled(this, false);
    LSShop::setMytag(LSShop::kOverLobby);
    if (LSShop* shop = LSShop::create()) {
        shop->setPosition(0, 0);
        addChild(shop, 3);
    }
}

void LSLobbyViewLayer::leave() {
    if (mytag == kAsScene) {
        engine::Director::instance().replaceScene(LSOpeningView::scene());
    } else if (mytag == kOverOpeningOverlay) {
        screen::closeOverlay(this, kStatusOpening);
    }
}

void LSLobbyViewLayer::onBackKey() {
    screen::logBackKey();
    leave();
}

engine::Size LSLobbyViewLayer::cellSizeForTable(engine::TableView*) {
    return {engine::Director::instance().getWinSize().width, screen::frameSize("TableCellSprite.png").height};
}

engine::TableViewCell* LSLobbyViewLayer::tableCellAtIndex(engine::TableView*, unsigned idx) {
    const float winWidth = engine::Director::instance().getWinSize().width;
    const engine::Size slot = screen::frameSize("TableCellSprite.png");
    engine::TableViewCell* cell = engine::TableViewCell::create();
    for (int k = 1; k <= 2; ++k) {
        const int n = 2 * static_cast<int>(idx) + k;
        if (n > levelCount) break;
        const float x = k == 1 ? slot.width / 2 + kCellMargin : winWidth - slot.width / 2 - kCellMargin;
        const engine::Vec2 at(x, slot.height / 2);
        engine::Sprite* picture = screen::frameSprite(engine::stringf("TableCellSprite%d.png", n));
        picture->setTag(n);
        screen::addSprite(cell, picture, at);
        if (n <= highestLevel) {
            engine::Label* number = engine::Label::create(engine::stringf("%d", n), "Verdana", 80);
            number->setColor({164, 2, 2});
            number->setPosition(at);
            cell->addChild(number, 0);
        } else {
            screen::addSprite(cell, screen::frameSprite("LSLock.png"), at);
        }
    }
    return cell;
}

unsigned LSLobbyViewLayer::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>((levelCount + 1) / 2);
}

void LSLobbyViewLayer::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void LSLobbyViewLayer::scrollViewDidScroll(engine::TableView*) { routeTableTouches(); }

void LSLobbyViewLayer::scrollViewDidZoom(engine::TableView*) {}
