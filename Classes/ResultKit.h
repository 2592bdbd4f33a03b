#pragma once
// What the victory and the failure screen share: the darkened overlay with
// its button row, the award rows and their credit, and the buttons' moves.
// The two screens differ only in the values they pass in.
#include <string>
#include <vector>

#include "LSGameViewLayer.h"
#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSShop.h"
#include "SaveGame.h"
#include "ScreenKit.h"
#include "engine/Engine.h"
#include "tables/LevelCount.h"

namespace results {

constexpr int kMoneyPerHeadshot = 30;
constexpr int kLastLevel = kLevelCount;
// Black at 80 of 255: the battle stays visible, darkened.
constexpr engine::Color4B kOverlayColor{0, 0, 0, 80};

struct Award {
    int headshotCount = 0;
    int hostageCount = 0;
    int hostageReward = 0;
    const char* missionCaption = "";
    int missionReward = 0;
    // A victory writes the money even for a zero total (its total is never 0);
    // a failure with nothing to award leaves the save alone.
    bool creditedWhenZero = false;
    int headshotAmount() const { return headshotCount * kMoneyPerHeadshot; }
    int total() const { return headshotAmount() + hostageReward + missionReward; }
};

// The buttons of a result screen; the failure screen has no next-level button.
struct Buttons {
    engine::Sprite* replay = nullptr;
    engine::Sprite* shop = nullptr;
    engine::Sprite* select = nullptr;
    engine::Sprite* nextLevel = nullptr;
};

namespace detail {

constexpr float kButtonGap = 20;
constexpr float kCaptionX = 203;
constexpr float kAmountOffset = 368;
constexpr float kFirstRowY = 300;
constexpr float kRowSpacing = 40;

inline engine::Label* addRowText(engine::Node* layer, const std::string& text, engine::Vec2 position) {
    engine::Label* label = engine::Label::create(text, "Arial", 30);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    layer->addChild(label);
    return label;
}

inline void addBackground(engine::Node* layer, const std::string& file) {
    const engine::Size win = engine::Director::instance().getWinSize();
    if (engine::Sprite* background = engine::Sprite::create(file))
        screen::addSprite(layer, background, {win.width / 2, win.height / 2});
}

// The buttons in one row from `first` rightwards, 20 points apart, spaced by
// the width of the second (the shop button). Never null entries.
inline std::vector<engine::Sprite*> addButtonRow(engine::Node* layer, engine::Vec2 first,
                                                 const std::vector<std::string>& frameNames) {
    std::vector<engine::Sprite*> buttons;
    for (const std::string& name : frameNames) buttons.push_back(screen::frameSprite(name));
    const float step = buttons.size() > 1 ? buttons[1]->getContentSize().width + kButtonGap : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        screen::addSprite(layer, buttons[i], {first.x + static_cast<float>(i) * step, first.y});
    return buttons;
}

inline void showAwardRows(engine::Node* layer, const Award& award) {
    const engine::Vec2 down(0, -kRowSpacing);
    engine::Vec2 caption(kCaptionX, kFirstRowY);
    engine::Vec2 amount = caption + engine::Vec2(kAmountOffset, 0);

    addRowText(layer, engine::stringf("Headshot:  %d", award.headshotCount), caption);
    addRowText(layer, engine::stringf("%d", award.headshotAmount()), amount);
    caption += down;
    amount += down;
    addRowText(layer, engine::stringf("Hostage:    %d", award.hostageCount), caption);
    addRowText(layer, engine::stringf("%d", award.hostageReward), amount);
    caption += down;
    amount += down;
    addRowText(layer, award.missionCaption, caption);
    addRowText(layer, engine::stringf("%d", award.missionReward), amount);
    caption += down;
    addRowText(layer,
               engine::stringf("Award:        %d + %d + %d = %d", award.headshotAmount(), award.hostageReward,
                               award.missionReward, award.total()),
               caption);
}

// Adds the total to the saved money and refreshes the battle HUD under the overlay.
inline void creditAward(int total) {
    SaveGame::addMoney(total);
    LSGameViewLayer::sharedLSGameViewLayer()->updateMoneyLabel();
}

inline void replayLevel() { engine::Director::instance().replaceScene(LSGameViewLayer::scene()); }

inline void goToLobby() {
    LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kAsScene);
    engine::Director::instance().replaceScene(LSLobbyView::scene());
}

inline void goToNextLevel() {
    const int level = LSGameViewLayer::getLevel();
    if (level >= kLastLevel) {
        goToLobby();
        return;
    }
    LSGameViewLayer::setLevel(level + 1);
    replayLevel();
}

// Lays the shop over the result screen; the shop gives the screen its input back.
inline void openShop(engine::Layer* resultScreen, int shopReturnTag) {
    screen::setInputEnabled(resultScreen, false);
    LSShop::setMytag(shopReturnTag);
    LSShop* shop = LSShop::create();
    if (!shop) {
        // Without a shop the player stays on the result screen, buttons working.
        resultScreen->setTouchEnabled(true);
        return;
    }
    shop->setPosition(0, 0);
    resultScreen->addChild(shop);
}

}  // namespace detail

// Dresses an initialised overlay: the background picture centred, the button
// row from `replayAt` (with the next-level button last when asked for), and
// multi-touch on. The result screens have no back key of their own.
inline Buttons addContents(engine::Layer* resultScreen, const std::string& background, engine::Vec2 replayAt,
                           bool withNextLevel) {
    detail::addBackground(resultScreen, background);
    std::vector<std::string> frames = {"LSGameOverReplay.png", "LSGameOverShop.png", "LSGameOverSelect.png"};
    if (withNextLevel) frames.emplace_back("LSGameOverNextLevel.png");
    const std::vector<engine::Sprite*> row = detail::addButtonRow(resultScreen, replayAt, frames);
    resultScreen->setTouchEnabled(true);
    return {row[0], row[1], row[2], withNextLevel ? row[3] : nullptr};
}

// Shown once: the award is credited a single time however often it is asked for.
inline void showBalanceOnce(engine::Node* resultScreen, bool& hasShownBalance, const Award& award) {
    if (hasShownBalance) return;
    hasShownBalance = true;
    detail::showAwardRows(resultScreen, award);
    if (award.creditedWhenZero || award.total() != 0) detail::creditAward(award.total());
}

// The first button under the first touch acts; a touch elsewhere does nothing.
inline void pressButtonAt(engine::Layer* resultScreen, const engine::TouchList& touches, const Buttons& buttons,
                          int shopReturnTag) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    if (screen::hits(buttons.replay, p))
        detail::replayLevel();
    else if (screen::hits(buttons.select, p))
        detail::goToLobby();
    else if (screen::hits(buttons.shop, p))
        detail::openShop(resultScreen, shopReturnTag);
    else if (screen::hits(buttons.nextLevel, p))
        detail::goToNextLevel();
}

}  // namespace results
