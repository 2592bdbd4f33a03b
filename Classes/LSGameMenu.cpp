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

void storeSwitch(const char* key, bool value) {
    auto& settings = engine::UserDefault::instance();
    settings.setBoolForKey(key, value);
    settings.flush();
}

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
    engine::Sprite* panel = screen::addSprite(this, screen::imageSprite("LSGameMenuBk.png"),
                                              {win.width / 2, win.height / 2 - 45});

    auto& settings = engine::UserDefault::instance();
    const bool music = settings.getBoolForKey("hasMusic", true);
    const bool effect = settings.getBoolForKey("hasEffect", true);

    const engine::Vec2 p = panel->getPosition();
    engine::Sprite* shop =
        addButton("LSGameMenuShop.png", kShop, {p.x, p.y + panel->getContentSize().height / 2 - 95});
    engine::Sprite* cont = screen::frameSprite("LSGameMenuContinue.png");
    const float continueHeight = cont->getContentSize().height;
    cont->setTag(kContinue);
    screen::addSprite(this, cont, {shop->getPositionX(), shop->getPositionY() - continueHeight - kButtonGap});
    engine::Sprite* replay = addButton("LSGameMenuReplay.png", kReplay,
                                       {cont->getPositionX(), cont->getPositionY() - continueHeight - kButtonGap});
    const float replayHeight = replay->getContentSize().height;
    engine::Sprite* home = addButton("LSGameMenuHome.png", kHome,
                                     {replay->getPositionX(), replay->getPositionY() - replayHeight - kButtonGap});

    engine::Sprite* musicSwitch = screen::frameSprite(music ? "LSGameMenuMusic.png" : "LSGameMenuNoMusic.png");
    const float musicHeight = musicSwitch->getContentSize().height;
    musicSwitch->setTag(music ? kMusicOn : kMusicOff);
    screen::addSprite(this, musicSwitch,
                      {home->getPositionX() + 80,
                       home->getPositionY() - replayHeight / 2 - musicHeight / 2 - kSwitchGap});
    addButton(effect ? "LSGameMenuEffect.png" : "LSGameMenuNoEffect.png", effect ? kEffectOn : kEffectOff,
              {musicSwitch->getPositionX(), musicSwitch->getPositionY() - musicHeight - kSwitchGap});

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    screen::setInputEnabled(LSGameViewLayer::sharedLSGameViewLayer(), false);
    return true;
}

// A single-touch handler ahead of everything in the battle, swallowing what it claims.
void LSGameMenu::registerWithTouchDispatcher() {
    engine::TouchDispatcher::instance().addTargetedDelegate(this, -1, true);
}

void LSGameMenu::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(7);
}

bool LSGameMenu::onTouchBegan(engine::Touch* touch) {
    pressedTag = -1;
    if (goToHelp) return true;
    const engine::Vec2 p = touch->getLocation();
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
    if (pressedTag == -1 || !screen::hits(getChildByTag(pressedTag), touch->getLocation())) return;
    switch (pressedTag) {
        case kShop: openShop(); break;
        case kContinue: resumeBattle(); break;
        case kReplay: engine::Director::instance().replaceScene(LSGameViewLayer::scene()); break;
        case kHome: openHome(); break;
        case kMusicOn:
            flipSwitch(kMusicOn, "LSGameMenuNoMusic.png", kMusicOff);
            storeSwitch("hasMusic", false);
            engine::AudioEngine::instance().stopBackgroundMusic();
            break;
        case kMusicOff: {
            flipSwitch(kMusicOff, "LSGameMenuMusic.png", kMusicOn);
            storeSwitch("hasMusic", true);
            const char* music = LSGameViewLayer::getLevel() % 2 == 0 ? "bkMusic2.mp3" : "bkMusic.mp3";
            auto& audio = engine::AudioEngine::instance();
            audio.preloadBackgroundMusic(music);
            audio.playBackgroundMusic(music, true);
            break;
        }
        case kEffectOn:
            flipSwitch(kEffectOn, "LSGameMenuNoEffect.png", kEffectOff);
            storeSwitch("hasEffect", false);
            engine::AudioEngine::instance().stopAllEffects();
            break;
        case kEffectOff:
            flipSwitch(kEffectOff, "LSGameMenuEffect.png", kEffectOn);
            storeSwitch("hasEffect", true);
            break;
        default: break;
    }
}

void LSGameMenu::flipSwitch(int oldTag, const char* newFrame, int newTag) {
    engine::Node* old = getChildByTag(oldTag);
    if (!old) return;
    const engine::Vec2 at = old->getPosition();
    removeChild(old, true);
    addButton(newFrame, newTag, at);
}

void LSGameMenu::resumeBattle() {
    engine::RefPtr<LSGameMenu> keepAlive(this);
    removeFromParentAndCleanup(true);
    if (LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer()) {
        battle->gameContinue();
        screen::setInputEnabled(battle, true);
    }
    screen::reportStatus(6);
}

void LSGameMenu::openShop() {
    engine::RefPtr<LSGameMenu> keepAlive(this);
    engine::Node* battle = getParent();
    removeFromParentAndCleanup(true);
    LSShop::setMytag(2);
    LSShop* shop = LSShop::create();
    if (battle && shop) {
        shop->setPosition(0, 0);
        battle->addChild(shop, kBattleOverlayZ);
    }
}

void LSGameMenu::openHome() {
    engine::RefPtr<LSGameMenu> keepAlive(this);
    engine::Node* battle = getParent();
    removeFromParentAndCleanup(true);
    LSOpeningViewLayer::setMytag(1);
    LSOpeningViewLayer* opening = LSOpeningViewLayer::create();
    if (battle && opening) {
        opening->setPosition(0, 0);
        battle->addChild(opening, kBattleOverlayZ);
    }
}

void LSGameMenu::onBackKey() {
    screen::logBackKey();
    resumeBattle();
}
