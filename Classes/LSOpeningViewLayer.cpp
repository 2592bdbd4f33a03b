/*
 * Turns touches on the title screen into scene changes or overlays. The static return tag splits
 * most actions in two: as a scene of its own the layer replaces the scene, while over a paused
 * battle it adds the next screen as a child, because replacing the scene would drop the battle.
 * The handlers set the next screen's tag before creating it, so that screen knows its way back.
 * From the scene, starting or continuing a game leads to the shop as long as no gun is chosen.
 */
#include "LSOpeningViewLayer.h"

#include "LSGameSettingView.h"
#include "LSGameViewLayer.h"
#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSShop.h"
#include "ScreenKit.h"

namespace {

// The z-order of a screen laid over the opening overlay.
constexpr int kOverlayZ = 3;

}  // namespace

int LSOpeningViewLayer::mytag = kAsScene;

LSOpeningViewLayer* LSOpeningViewLayer::create() { return engine::create<LSOpeningViewLayer>(); }

LSOpeningViewLayer::LSOpeningViewLayer() { setName("LSOpeningViewLayer"); }

LSOpeningViewLayer::~LSOpeningViewLayer() = default;

bool LSOpeningViewLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    screen::addSprite(this, screen::imageSprite("OpeningViewLayerBk.png"), {win.width / 2, win.height / 2});
    screen::addSprite(this, screen::frameSprite("Title.png"), {550, 380});
    // The buttons stand at fixed points; only the background follows the window size. The returned
    // sprites are kept for the hit tests.
    newGameButton = screen::addSprite(this, screen::frameSprite("NewGame.png"), {550, 250});
    continueButton = screen::addSprite(this, screen::frameSprite("Continue.png"), {600, 150});
    shareButton = screen::addSprite(this, screen::frameSprite("Share.png"), {390, 50});
    shopButton = screen::addSprite(this, screen::frameSprite("Shop.png"), {530, 50});
    optionsButton = screen::addSprite(this, screen::frameSprite("Options.png"), {670, 50});
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LSOpeningViewLayer::onEnter() {
    Layer::onEnter();
    screen::reportStatus(kStatusOpening);
}

void LSOpeningViewLayer::onExit() { Layer::onExit(); }

void LSOpeningViewLayer::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    // Read again on every touch, because the choice can change in the shop.
    const bool weaponChosen = screen::anyGunChosen();
    const engine::Vec2 p = touch->getLocation();
    if (screen::hits(continueButton, p))
        pressContinue(weaponChosen);
    else if (screen::hits(newGameButton, p))
        pressNewGame(weaponChosen);
    else if (screen::hits(shareButton, p))
        screen::reportStatus(kStatusShare);
    else if (screen::hits(optionsButton, p))
        pressOptions();
    else if (screen::hits(shopButton, p))
        pressShop();
}

// Over a battle no gun is asked for and the battle simply goes on. As a scene, the saved level has
// to be set before the game scene is built.
void LSOpeningViewLayer::pressContinue(bool weaponChosen) {
    if (mytag == kOverPausedBattle) {
        screen::resumeBattleFrom(this);
    } else if (mytag == kAsScene) {
        if (weaponChosen) {
            LSGameViewLayer::setLevel(screen::savedCurrentLevel());
            engine::Director::instance().replaceScene(LSGameViewLayer::scene());
        } else {
            openShopScene();
        }
    }
}

void LSOpeningViewLayer::pressNewGame(bool weaponChosen) {
    if (mytag == kOverPausedBattle) {
        // Input goes off first so that touches on the lobby do not also press the buttons beneath
        // it.
        screen::setInputEnabled(this, false);
        LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kOverOpeningOverlay);
        addOverlay(LSLobbyViewLayer::create());
    } else if (mytag == kAsScene) {
        if (weaponChosen) {
            LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kAsScene);
            engine::Director::instance().replaceScene(LSLobbyView::scene());
        } else {
            openShopScene();
        }
    }
}

void LSOpeningViewLayer::pressOptions() {
    // An unknown tag is turned away before input is switched off.
    if (mytag != kAsScene && mytag != kOverPausedBattle) return;
    screen::setInputEnabled(this, false);
    LSGameSettingView::setMytag(mytag == kOverPausedBattle ? LSGameSettingView::kOverOpeningOverlay
                                                           : LSGameSettingView::kOverOpeningScene);
    LSGameSettingView* settings = LSGameSettingView::create();
    // Over a battle the settings are placed at 0, 0 with z-order 3; over the scene they keep their
    // own position and go in at 0.
    if (mytag == kOverPausedBattle)
        addOverlay(settings);
    else if (settings)
        addChild(settings, 0);
}

// Unlike new game and continue, this does not depend on a chosen gun.
void LSOpeningViewLayer::pressShop() {
    if (mytag == kOverPausedBattle) {
        screen::setInputEnabled(this, false);
        LSShop::setMytag(LSShop::kOverOpeningOverlay);
        addOverlay(LSShop::create());
    } else if (mytag == kAsScene) {
        openShopScene();
    }
}

void LSOpeningViewLayer::openShopScene() {
    // LSShop::scene() leaves the tag alone, so a value from an earlier overlay would otherwise
    // decide where the shop's back button leads.
    LSShop::setMytag(LSShop::kAsScene);
    engine::Director::instance().replaceScene(LSShop::scene());
}

void LSOpeningViewLayer::addOverlay(engine::Node* overlay) {
    // Lets callers pass the result of create() without checking it.
    if (!overlay) return;
    overlay->setPosition(0, 0);
    addChild(overlay, kOverlayZ);
}

// The key is logged and reported with a status of its own; it changes no scene.
void LSOpeningViewLayer::onBackKey() {
    screen::logBackKey();
    screen::reportStatus(kStatusOpeningBackKey);
}
