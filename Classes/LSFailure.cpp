/*
 * Builds the overlay with its three buttons in init, then hands the figures and the presses to the
 * shared results helpers.
 */
#include "LSFailure.h"

#include "ResultKit.h"

LSFailure* LSFailure::create() { return engine::create<LSFailure>(); }

LSFailure::LSFailure() { setName("LSFailure"); }

LSFailure::~LSFailure() = default;

bool LSFailure::init() {
    if (!initWithColor(results::kOverlayColor)) return false;
    const results::Buttons buttons = results::addContents(this, "GameFailureBk.png", {240, 130}, false);
    replayButton = buttons.replay;
    shopButton = buttons.shop;
    selectButton = buttons.select;
    return true;
}

void LSFailure::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(kStatusFailure);
}

// The second argument is ignored; the flag goes along so that the helper can tell a repeated call
// from the first.
void LSFailure::showBalance(int headshotCount, int) {
    results::showBalanceOnce(this, hasShownBalance, {headshotCount, 0, 0, "Mission Failed:", 0, false});
}

// This screen has just three buttons, so the fourth slot stays null.
void LSFailure::onTouchesBegan(const engine::TouchList& touches) {
    results::pressButtonAt(this, touches, {replayButton, shopButton, selectButton, nullptr}, LSShop::kOverFailure);
}
