/*
 * Builds the victory screen by handing its own values to the shared result helpers, which lay out
 * the buttons, credit the award and act on touches.
 */
#include "LSVictory.h"

#include "ResultKit.h"

LSVictory* LSVictory::create() { return engine::create<LSVictory>(); }

LSVictory::LSVictory() { setName("LSVictory"); }

LSVictory::~LSVictory() = default;

bool LSVictory::init() {
    if (!initWithColor(results::kOverlayColor)) return false;
    const results::Buttons buttons = results::addContents(this, "GameVictoryBk.png", {200, 130}, true);
    replayButton = buttons.replay;
    shopButton = buttons.shop;
    selectButton = buttons.select;
    nextLevelButton = buttons.nextLevel;
    return true;
}

void LSVictory::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(kStatusVictory);
}

void LSVictory::showBalance(int headshotCount, int) {
    // Five headshots give 5 * 30 + 100 for the hostage + 200 for the mission = 450. The level
    // argument plays no part in the sum.
    results::showBalanceOnce(this, hasShownBalance, {headshotCount, 1, 100, "Mission Success:", 200, true});
}

void LSVictory::onTouchesBegan(const engine::TouchList& touches) {
    results::pressButtonAt(this, touches, {replayButton, shopButton, selectButton, nextLevelButton},
                           LSShop::kOverVictory);
}
