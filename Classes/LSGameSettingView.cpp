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

engine::Sprite* switchSprite(int tag) {
    engine::Sprite* sprite = screen::frameSprite(kSwitchPictures[static_cast<std::size_t>(tag)]);
    sprite->setTag(tag);
    return sprite;
}
}  // namespace

int LSGameSettingView::mytag = 0;

LSGameSettingView* LSGameSettingView::create() { return engine::create<LSGameSettingView>(); }

LSGameSettingView::LSGameSettingView() { setName("LSGameSettingView"); }

LSGameSettingView::~LSGameSettingView() = default;

bool LSGameSettingView::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    background = screen::addSprite(this, screen::imageSprite("GameSettingBk.png"), {win.width / 2, win.height / 2});

    auto& settings = engine::UserDefault::instance();
    const bool music = settings.getBoolForKey("hasMusic", true);
    const bool effect = settings.getBoolForKey("hasEffect", true);
    const bool vibration = settings.getBoolForKey("hasVibration", true);

    const engine::Vec2 panel = background->getPosition();
    const engine::Size panelSize = background->getContentSize();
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
    screen::reportStatus(3);
}

void LSGameSettingView::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    pressedTag = -1;
    for (int tag = kMusicOn; tag <= kVibrationOff; ++tag) {
        if (screen::hits(getChildByTag(tag), p)) {
            pressedTag = tag;
            return;
        }
    }
    if (!screen::hits(background, p)) close();
}

void LSGameSettingView::onTouchesMoved(const engine::TouchList&) {}

void LSGameSettingView::onTouchesEnded(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch || pressedTag == -1) return;
    if (screen::hits(getChildByTag(pressedTag), touch->getLocation())) flipSwitch(pressedTag);
}

void LSGameSettingView::flipSwitch(int tag) {
    engine::Node* old = getChildByTag(tag);
    if (!old) return;
    const engine::Vec2 at = old->getPosition();
    removeChild(old, true);
    screen::addSprite(this, switchSprite(pairedTag(tag)), at);

    auto& audio = engine::AudioEngine::instance();
    switch (tag) {
        case kMusicOn:
            screen::storeSwitch("hasMusic", false);
            audio.stopBackgroundMusic();
            break;
        case kMusicOff:
            screen::storeSwitch("hasMusic", true);
            audio.preloadBackgroundMusic("bkMusic.mp3");
            audio.playBackgroundMusic("bkMusic.mp3", true);
            break;
        case kEffectOn:
            screen::storeSwitch("hasEffect", false);
            audio.stopAllEffects();
            break;
        case kEffectOff:
            screen::storeSwitch("hasEffect", true);
            break;
        case kVibrationOn:
            screen::storeSwitch("hasVibration", false);
            audio.stopAllEffects();
            break;
        case kVibrationOff:
            screen::storeSwitch("hasVibration", true);
            screen::reportStatus(11000);
            break;
        default:
            break;
    }
}

void LSGameSettingView::close() {
    if (mytag == 0) {
        engine::Director::instance().replaceScene(LSOpeningView::scene());
    } else if (mytag == 1) {
        screen::closeOverlay(this, 2);
    }
}

void LSGameSettingView::onBackKey() {
    screen::logBackKey();
    close();
}
