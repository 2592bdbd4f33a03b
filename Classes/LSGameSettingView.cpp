/*
 * Shows three switches on a panel and applies each change at once. A switch's tag stands for both
 * its kind and its state; a press stores the tag and a release over the same switch flips it. The
 * flip replaces the sprite with its pair, stores the new setting and adjusts the sound where
 * needed. A touch outside the panel or the back key closes the view, and the static mytag, set by
 * whoever opens it, decides how.
 */
#include "LSGameSettingView.h"

#include <array>

#include "LSOpeningView.h"
#include "ScreenKit.h"

namespace {

// Pictures by switch tag (index 0 unused); the vibration switch borrows the effect pictures.
constexpr std::array<const char*, 7> kSwitchPictures = {
    "",
    "LSGameMenuMusic.png",
    "LSGameMenuNoMusic.png",
    "LSGameMenuEffect.png",
    "LSGameMenuNoEffect.png",
    "LSGameMenuEffect.png",
    "LSGameMenuNoEffect.png",
};

// The other tag of a switch's pair: 1 <-> 2, 3 <-> 4, 5 <-> 6.
int pairedTag(int tag) { return tag % 2 == 1 ? tag + 1 : tag - 1; }

// The tag must be 1 to 6, as it indexes the picture table directly. Flipping tag 1 asks for tag 2
// and so gets the no-music picture.
engine::Sprite* switchSprite(int tag) {
    engine::Sprite* sprite = screen::frameSprite(kSwitchPictures[static_cast<std::size_t>(tag)]);
    sprite->setTag(tag);
    return sprite;
}
}  // namespace

// Static, so it keeps its last value from one opening to the next.
int LSGameSettingView::mytag = kOverOpeningScene;

LSGameSettingView* LSGameSettingView::create() { return engine::create<LSGameSettingView>(); }

LSGameSettingView::LSGameSettingView() { setName("LSGameSettingView"); }

LSGameSettingView::~LSGameSettingView() = default;

bool LSGameSettingView::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    background = screen::addSprite(this, screen::imageSprite("GameSettingBk.png"), {win.width / 2, win.height / 2});

    // A switch missing from the store shows as on, as the launch would store it.
    const bool music = switches::isOn(switches::kMusic, true);
    const bool effect = switches::isOn(switches::kEffect, true);
    const bool vibration = switches::isOn(switches::kVibration, true);

    const engine::Vec2 panel = background->getPosition();
    const engine::Size panelSize = background->getContentSize();
    // Measured from the panel's top left corner, 235 to the right and 112 down; the other two
    // switches follow at steps of 70. They are children of the layer, not of the panel, hence the
    // absolute coordinates.
    const engine::Vec2 musicAt(panel.x - panelSize.width / 2 + 235, panel.y + panelSize.height / 2 - 112);
    screen::addSprite(this, switchSprite(music ? kMusicOn : kMusicOff), musicAt);
    screen::addSprite(this, switchSprite(effect ? kEffectOn : kEffectOff), {musicAt.x, musicAt.y - 70});
    screen::addSprite(this, switchSprite(vibration ? kVibrationOn : kVibrationOff), {musicAt.x, musicAt.y - 140});

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LSGameSettingView::onEnter() {
    Layer::onEnter();
    screen::reportStatus(kStatusSettings);
}

void LSGameSettingView::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    // Cleared first, so a touch that misses every switch cannot leave an earlier press to be
    // flipped on release.
    pressedTag = -1;
    // Of each pair only one tag has a child; the lookup for the other gives null.
    for (int tag = kMusicOn; tag <= kVibrationOff; ++tag) {
        if (screen::hits(getChildByTag(tag), p)) {
            pressedTag = tag;
            return;
        }
    }
    // Closes as soon as the finger lands outside. This has to stay the last step, since the view
    // may be gone afterwards.
    if (!screen::hits(background, p)) close();
}

void LSGameSettingView::onTouchesMoved(const engine::TouchList&) {}

void LSGameSettingView::onTouchesEnded(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch || pressedTag == -1) return;
    // A finger that has slid off the switch changes nothing.
    if (screen::hits(getChildByTag(pressedTag), touch->getLocation())) flipSwitch(pressedTag);
}

// The tag names the state before the tap, so the kMusicOn case is the one that turns music off.
void LSGameSettingView::flipSwitch(int tag) {
    engine::Node* old = getChildByTag(tag);
    if (!old) return;
    // Taken before the removal, which may destroy the sprite.
    const engine::Vec2 at = old->getPosition();
    removeChild(old, true);
    screen::addSprite(this, switchSprite(pairedTag(tag)), at);

    auto& audio = engine::AudioEngine::instance();
    switch (tag) {
        case kMusicOn:
            switches::store(switches::kMusic, false);
            audio.stopBackgroundMusic();
            break;
        case kMusicOff:
            switches::store(switches::kMusic, true);
            audio.preloadBackgroundMusic("bkMusic.mp3");
            // Plays the same track each time, while the pause menu picks one by level.
            audio.playBackgroundMusic("bkMusic.mp3", true);
            break;
        case kEffectOn:
            switches::store(switches::kEffect, false);
            audio.stopAllEffects();
            break;
        case kEffectOff:
            switches::store(switches::kEffect, true);
            break;
        case kVibrationOn:
            switches::store(switches::kVibration, false);
            audio.stopAllEffects();
            break;
        case kVibrationOff:
            switches::store(switches::kVibration, true);
            screen::reportStatus(kStatusBlastVibration);
            break;
        default:
            break;
    }
}

// Over the opening scene, that scene is built afresh; as an overlay, the view is just taken off.
// Other values of mytag leave it open.
void LSGameSettingView::close() {
    if (mytag == kOverOpeningScene) {
        engine::Director::instance().replaceScene(LSOpeningView::scene());
    } else if (mytag == kOverOpeningOverlay) {
        screen::closeOverlay(this, kStatusOpening);
    }
}

void LSGameSettingView::onBackKey() {
    screen::logBackKey();
    // Closes just as a touch outside the panel does.
    close();
}
