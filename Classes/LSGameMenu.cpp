/*
 * Lays a column of buttons and two switches over the battle and acts on the one that is both
 * pressed and released. Children are found by tag: onTouchBegan stores the tag under the finger in
 * pressedTag, and onTouchEnded acts on it if the finger is still there. A switch's tag is also its
 * state, so a flip swaps the sprite for one with the opposite tag. Battle input is turned off in
 * init, and the menu ends by resuming the battle, replacing the scene or giving its place to
 * another overlay.
 */
#include "LSGameMenu.h"

#include "LSGameViewLayer.h"
#include "LSOpeningViewLayer.h"
#include "LSShop.h"
#include "ScreenKit.h"

namespace {

constexpr float kButtonGap = 15;
constexpr float kSwitchGap = 7.5f;
// The z-order of what the menu leaves on the battle layer in its place.
constexpr int kBattleOverlayZ = 4;
}  // namespace

LSGameMenu* LSGameMenu::create() { return engine::create<LSGameMenu>(); }

LSGameMenu::LSGameMenu() { setName("LSGameMenu"); }

LSGameMenu::~LSGameMenu() = default;

engine::Sprite* LSGameMenu::addButton(const char* frame, int tag, engine::Vec2 at) {
    engine::Sprite* button = screen::frameSprite(frame);
    button->setTag(tag);
    return screen::addSprite(this, button, at);
}

bool LSGameMenu::init() {
    if (!initWithColor({0, 0, 0, 80})) return false;
    goToHelp = false;
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* panel =
        screen::addSprite(this, screen::imageSprite("LSGameMenuBk.png"), {win.width / 2, win.height / 2 - 45});

    // A switch missing from the store shows as on, as the launch would store it.
    const bool music = switches::isOn(switches::kMusic, true);
    const bool effect = switches::isOn(switches::kEffect, true);

    const engine::Vec2 p = panel->getPosition();
    // The column hangs from this button: each later position is taken from the sprite placed
    // before it, so moving the shop button moves everything below, and the order of creation
    // matters.
    engine::Sprite* shop = addButton("LSGameMenuShop.png", kShop, {p.x, p.y + panel->getContentSize().height / 2 - 95});
    engine::Sprite* cont = screen::frameSprite("LSGameMenuContinue.png");
    const float continueHeight = cont->getContentSize().height;
    cont->setTag(kContinue);
    screen::addSprite(this, cont, {shop->getPositionX(), shop->getPositionY() - continueHeight - kButtonGap});
    engine::Sprite* replay = addButton("LSGameMenuReplay.png", kReplay,
                                       {cont->getPositionX(), cont->getPositionY() - continueHeight - kButtonGap});
    const float replayHeight = replay->getContentSize().height;
    engine::Sprite* home = addButton("LSGameMenuHome.png", kHome,
                                     {replay->getPositionX(), replay->getPositionY() - replayHeight - kButtonGap});

    // Picture and tag are chosen together, as the tag records the present state: kMusicOn means
    // that music is on and a tap will turn it off.
    engine::Sprite* musicSwitch = screen::frameSprite(music ? "LSGameMenuMusic.png" : "LSGameMenuNoMusic.png");
    const float musicHeight = musicSwitch->getContentSize().height;
    musicSwitch->setTag(music ? kMusicOn : kMusicOff);
    screen::addSprite(
        this, musicSwitch,
        {home->getPositionX() + 80, home->getPositionY() - replayHeight / 2 - musicHeight / 2 - kSwitchGap});
    addButton(effect ? "LSGameMenuEffect.png" : "LSGameMenuNoEffect.png", effect ? kEffectOn : kEffectOff,
              {musicSwitch->getPositionX(), musicSwitch->getPositionY() - musicHeight - kSwitchGap});

    // Priority and swallowing repeat what registerWithTouchDispatcher passes; keep the two in
    // step.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Without this the battle would go on taking input under the menu. giveWayTo does not turn it
    // back on, so it stays off while the next overlay is up.
    screen::setInputEnabled(LSGameViewLayer::sharedLSGameViewLayer(), false);
    return true;
}

// A single-touch handler ahead of everything in the battle, swallowing what it claims.
void LSGameMenu::registerWithTouchDispatcher() {
    engine::TouchDispatcher::instance().addTargetedDelegate(this, -1, true);
}

void LSGameMenu::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(kStatusPauseMenu);
}

// Returns true even when no button is hit, so the touch is swallowed and cannot reach the battle
// through the gaps. With goToHelp set, pressedTag stays -1 and the release does nothing.
bool LSGameMenu::onTouchBegan(engine::Touch* touch) {
    pressedTag = -1;
    if (goToHelp) return true;
    const engine::Vec2 p = touch->getLocation();
    // Relies on the tags running from 1 to 8 without a gap. Just one tag of each switch pair
    // exists at a time, so the lookup gives null for the other and screen::hits has to accept
    // that.
    for (int tag = kShop; tag <= kEffectOff; ++tag) {
        if (screen::hits(getChildByTag(tag), p)) {
            pressedTag = tag;
            break;
        }
    }
    return true;
}

void LSGameMenu::onTouchMoved(engine::Touch*) {}

void LSGameMenu::onTouchEnded(engine::Touch* touch) {
    // Sliding off the button before letting go cancels the press.
    if (pressedTag == -1 || !screen::hits(getChildByTag(pressedTag), touch->getLocation())) return;
    switch (pressedTag) {
        case kShop:
            openShop();
            break;
        case kContinue:
            screen::resumeBattleFrom(this);
            break;
        case kReplay:
            engine::Director::instance().replaceScene(LSGameViewLayer::scene());
            break;
        case kHome:
            openHome();
            break;
        case kMusicOn:
            flipSwitch(kMusicOn, "LSGameMenuNoMusic.png", kMusicOff);
            switches::store(switches::kMusic, false);
            engine::AudioEngine::instance().stopBackgroundMusic();
            break;
        case kMusicOff: {
            flipSwitch(kMusicOff, "LSGameMenuMusic.png", kMusicOn);
            switches::store(switches::kMusic, true);
            // The track follows the parity of the level: level 4 gets bkMusic2.mp3, level 5 gets
            // bkMusic.mp3.
            const char* music = LSGameViewLayer::getLevel() % 2 == 0 ? "bkMusic2.mp3" : "bkMusic.mp3";
            auto& audio = engine::AudioEngine::instance();
            audio.preloadBackgroundMusic(music);
            audio.playBackgroundMusic(music, true);
            break;
        }
        case kEffectOn:
            flipSwitch(kEffectOn, "LSGameMenuNoEffect.png", kEffectOff);
            switches::store(switches::kEffect, false);
            // The stored switch affects later sounds; this cuts off those already playing.
            engine::AudioEngine::instance().stopAllEffects();
            break;
        case kEffectOff:
            flipSwitch(kEffectOff, "LSGameMenuEffect.png", kEffectOn);
            switches::store(switches::kEffect, true);
            break;
        default:
            break;
    }
}

void LSGameMenu::flipSwitch(int oldTag, const char* newFrame, int newTag) {
    engine::Node* old = getChildByTag(oldTag);
    if (!old) return;
    // Copied before the removal, which may destroy the old sprite.
    const engine::Vec2 at = old->getPosition();
    removeChild(old, true);
    addButton(newFrame, newTag, at);
}

// The menu gives its place on the battle layer to another overlay, which is
// made only once the menu has left.
void LSGameMenu::giveWayTo(const std::function<engine::Node*()>& makeOverlay) {
    // Removal drops the parent's reference, which may be the last one; this one keeps the menu
    // alive until the method returns.
    engine::RefPtr<LSGameMenu> keepAlive(this);
    // Read before the removal, because a detached node has no parent.
    engine::Node* battle = getParent();
    removeFromParentAndCleanup(true);
    engine::Node* overlay = makeOverlay();
    if (battle && overlay) {
        overlay->setPosition(0, 0);
        battle->addChild(overlay, kBattleOverlayZ);
    }
}

void LSGameMenu::openShop() {
    giveWayTo([] {
        // Set before create, so the shop already knows how it was opened while it is being built.
        LSShop::setMytag(LSShop::kOverPausedBattle);
        return LSShop::create();
    });
}

void LSGameMenu::openHome() {
    giveWayTo([] {
        LSOpeningViewLayer::setMytag(LSOpeningViewLayer::kOverPausedBattle);
        return LSOpeningViewLayer::create();
    });
}

void LSGameMenu::onBackKey() {
    screen::logBackKey();
    // Same way out as the Continue button.
    screen::resumeBattleFrom(this);
}
