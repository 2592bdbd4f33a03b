/*
 * Shows a picture as a menu and compares each touch with two rectangles instead of button nodes.
 * Both are worked out from the window size at every touch, so they need no setup and scale as the
 * picture's position does. A hit replaces the scene with the opening screen or the lobby.
 */
#include "LSPlaceChoosingViewLayer.h"

#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSOpeningView.h"
#include "ScreenKit.h"

namespace {

// The back button's area is enlarged by this much on every side.
constexpr float kBackSlop = 35;

}  // namespace

int LSPlaceChoosingViewLayer::mytag = kAsScene;

engine::Rect LSPlaceChoosingViewLayer::backRegion() {
    const engine::Size win = engine::Director::instance().getWinSize();
    // Width and height grow by twice the slop because the corner has already moved out by one. The
    // slop does not scale: at 960 by 640 the corner is at about -4, 25 and the size about 156 by
    // 103, so a strip lies beyond the left edge.
    return {win.width * 108 / 3333 - kBackSlop, win.height * 186 / 2000 - kBackSlop,
            win.width * 299 / 3333 + 2 * kBackSlop, win.height * 102 / 2000 + 2 * kBackSlop};
}

engine::Rect LSPlaceChoosingViewLayer::placeRegion() {
    const engine::Size win = engine::Director::instance().getWinSize();
    // At 960 by 640 this is about 254 by 256, with its lower left corner near 630, 96.
    return {win.width * 2186 / 3333, win.height * 300 / 2000, win.width * 883 / 3333, win.height * 800 / 2000};
}

LSPlaceChoosingViewLayer* LSPlaceChoosingViewLayer::create() { return engine::create<LSPlaceChoosingViewLayer>(); }

LSPlaceChoosingViewLayer::LSPlaceChoosingViewLayer() { setName("LSPlaceChoosingViewLayer"); }

LSPlaceChoosingViewLayer::~LSPlaceChoosingViewLayer() = default;

bool LSPlaceChoosingViewLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* background = screen::imageSprite("GameSettingBk.png");
    screen::addSprite(this, background, {win.width / 2, background->getContentSize().height / 2});
    screen::addSprite(this, screen::imageSprite("LSPlaceChoosingViewMenu.png"),
                      {win.width * 2709 / 3333, win.height * 692 / 2000});
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LSPlaceChoosingViewLayer::onEnter() {
    Layer::onEnter();
    screen::reportStatus(kStatusLobby);
}

void LSPlaceChoosingViewLayer::onExit() { Layer::onExit(); }

void LSPlaceChoosingViewLayer::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    if (backRegion().containsPoint(p)) {
        engine::Director::instance().replaceScene(LSOpeningView::scene());
    } else if (placeRegion().containsPoint(p)) {
        // The lobby's scene does not set its own tag; a leftover overlay tag would make its back
        // button try to close an overlay.
        LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kAsScene);
        engine::Director::instance().replaceScene(LSLobbyView::scene());
    }
}

void LSPlaceChoosingViewLayer::onBackKey() {
    screen::logBackKey();
    engine::Director::instance().replaceScene(LSOpeningView::scene());
}
