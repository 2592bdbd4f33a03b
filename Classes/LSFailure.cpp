#include "LSFailure.h"

#include "LSVictory.h"
#include "ScreenKit.h"

LSFailure* LSFailure::create() { return engine::create<LSFailure>(); }

LSFailure::LSFailure() { setName("LSFailure"); }

LSFailure::~LSFailure() = default;

bool LSFailure::init() {
    if (!initWithColor({0, 0, 0, 80})) return false;
    results::addBackground(this, "GameFailureBk.png");
    const auto buttons = results::addButtonRow(this, {240, 130},
                                               {"LSGameOverReplay.png", "LSGameOverShop.png", "LSGameOverSelect.png"});
    replayButton = buttons[0];
    shopButton = buttons[1];
    selectButton = buttons[2];
    setTouchEnabled(true);
    return true;
}

void LSFailure::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(9);
}

// Shown once: the award is credited a single time however often it is asked for.
void LSFailure::showBalance(int headshotCount, int) {
    if (hasShownBalance) return;
    hasShownBalance = true;
    const results::Award award{headshotCount, 0, 0, "Mission Failed:", 0};
    results::showAwardRows(this, award);
    if (award.total() != 0) results::creditAward(award.total());
}

void LSFailure::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    if (screen::hits(replayButton, p))
        results::replayLevel();
    else if (screen::hits(selectButton, p))
        results::goToLobby();
    else if (screen::hits(shopButton, p))
        results::openShop(this, 4);
}
