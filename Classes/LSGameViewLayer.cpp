#include "LSGameViewLayer.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "ClockText.h"
#include "DBHandler.h"
#include "LSAdHandler.h"
#include "LSAdytum.h"
#include "LSFailure.h"
#include "LSGameMenu.h"
#include "LSGameNPC.h"
#include "LSGameViewMapLayer.h"
#include "LSParticleBomb.h"
#include "LSVictory.h"
#include "LSWeaponAWP.h"
#include "LSWeaponGrenade.h"
#include "LSWeaponMachineGun.h"
#include "LSWeaponPistol.h"
#include "NodeTree.h"
#include "SaveGame.h"
#include "ScreenKit.h"
#include "Switches.h"
#include "tables/LevelTables.h"
#include "tables/WeaponTables.h"

int LSGameViewLayer::level = 1;
LSGameViewLayer* LSGameViewLayer::sharedInstance = nullptr;

namespace {

// HUD figures are white on the battlefield, which is pale in some levels: a
// dark rim keeps them readable on any wall or sky.
engine::Label* hudLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::create(text, "Verdana", size);
    if (label) label->enableOutline({21, 17, 15}, size >= 40 ? size / 20 : 1.5f);
    return label;
}

constexpr float kScopeScale = 3.0f;
// The battlefield picture is 1280 x 480 points at scale 1.
constexpr float kFieldWidth = 1280, kFieldHeight = 480;
constexpr float kScopeMargin = 170;
constexpr int kKillReward[4] = {10, 20, 30, 100};

bool isSniper(int weaponNo) { return weaponKind(weaponNo) == kSniperRifleKind; }
bool isPistol(int weaponNo) { return weaponKind(weaponNo) == kPistolKind; }
bool isMachineGun(int weaponNo) { return weaponKind(weaponNo) == kMachineGunKind && weaponNo != kGrenadeNo; }
// Guns whose held picture kicks when they fire.
bool hasKickingPicture(int weaponNo) { return !isSniper(weaponNo) && weaponNo != kGrenadeNo; }

using screen::removeWhenDone;
using screen::winSize;

engine::Animation* numberedAnimation(const char* format, std::initializer_list<int> numbers, float delay,
                                     unsigned loops = 1) {
    std::vector<std::string> names;
    for (int n : numbers) names.push_back(engine::stringf(format, n));
    return engine::Animation::createWithFrameNames(names, delay, loops);
}

engine::Size sizeOf(const engine::Node* n) { return n ? n->getContentSize() : engine::Size(); }

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// A coordinate wanted beyond 0..limit: `at` goes to the edge, and the
// overshoot comes back (positive past 0, negative past the limit; else 0).
float stopAtEdge(float wanted, float limit, float& at) {
    if (wanted < 0) {
        at = 0;
        return -wanted;
    }
    if (wanted > limit) {
        at = limit;
        return limit - wanted;
    }
    return 0;
}

// The map's rise behind the wall and its fall when the player comes out: a
// move like any other (moves on the map add up), which also keeps in `lift`
// how far the cover has raised the map, so that a zoom while hidden can tell
// the cover's part of the map's position from the pan.
class CoverMove final : public engine::MoveBy {
public:
    CoverMove(double duration, float dy, float* lift) : MoveBy(duration, {0, dy}), lift_(lift) {}
    static CoverMove* create(double duration, float dy, float* lift) {
        return engine::make<CoverMove>(duration, dy, lift);
    }
    void startWithTarget(engine::Node* t) override {
        MoveBy::startWithTarget(t);
        liftAtStart_ = *lift_;
    }

protected:
    void update(float t) override {
        MoveBy::update(t);
        *lift_ = liftAtStart_ + delta_.y * t;
    }

private:
    float* lift_;
    float liftAtStart_ = 0;
};

// The rifle's dip, told apart from the cover's moves when a zoom stops it.
constexpr int kRecoilTag = 1;

// The first of the level statics' valid range that a save or caller may miss.
int validLevel(int n) { return std::clamp(n, 1, 20); }

// The posts the battle answers, registered in this order and removed together.
struct ObservedPost {
    const char* name;
    void (LSGameViewLayer::*handler)(engine::Ref*);
};
constexpr ObservedPost kObservedPosts[] = {
    {"Shoot", &LSGameViewLayer::shoot},
    {"StopShoot", &LSGameViewLayer::stopShoot},
    {"NPCShoot", &LSGameViewLayer::npcShoot},
    {"BulletNumUpdate", &LSGameViewLayer::bulletNumUpdate},
    {"GameOver", &LSGameViewLayer::gameOver},
    {"MissionSuccess", &LSGameViewLayer::missionSuccess},
    {"AdytumExplosion", &LSGameViewLayer::adytumExplosion},
};

}  // namespace

// ---------------------------------------------------------------------------
// creation and the level

LSGameViewLayer* LSGameViewLayer::create() { return engine::create<LSGameViewLayer>(); }

engine::Scene* LSGameViewLayer::scene() {
    engine::Scene* s = engine::Scene::create();
    if (LSGameViewLayer* layer = create())
        s->addChild(layer);
    else
        engine::log("LSGameViewLayer: the battle of level %d could not be set up", level);
    return s;
}

LSGameViewLayer* LSGameViewLayer::sharedLSGameViewLayer() {
    if (!sharedInstance) {
        LSGameViewLayer* layer = engine::allocate<LSGameViewLayer>();
        sharedInstance = layer;
        layer->init();
    }
    return sharedInstance;
}

void LSGameViewLayer::setLevel(int n) {
    // The level comes from saves and callers; the tables have 20 entries.
    n = validLevel(n);
    level = n;
    LSGameViewMapLayer::setLevel(n);
    LSGameNPC::setLevel(n);
}

int LSGameViewLayer::getLevel() { return level; }

LSGameViewLayer::LSGameViewLayer() { setName("LSGameViewLayer"); }

// The node forgets its schedules (update, countdown, reload, vehicle) when it
// goes; the observers are removed here, while the engine still exists.
LSGameViewLayer::~LSGameViewLayer() {
    if (engine::Director::existing())
        for (const ObservedPost& post : kObservedPosts)
            engine::NotificationCenter::instance().removeObserver(this, post.name);
    // Nobody may reach a battle layer that is gone.
    if (sharedInstance == this) sharedInstance = nullptr;
}

// ---------------------------------------------------------------------------
// save cells

int LSGameViewLayer::readMoney() { return SaveGame::money(); }

void LSGameViewLayer::readChosenWeapons() {
    awpNo = SaveGame::chosenGun(kSniperRifleKind);
    machineGunNo = SaveGame::chosenGun(kMachineGunKind);
    pistolNo = SaveGame::chosenGun(kPistolKind);
}

int LSGameViewLayer::magazineCap(int slot) {
    switch (slot) {
        case kPistolSlot:
            return LSWeaponPistol::kClipSize;
        case kMachineGunSlot:
            return LSWeaponMachineGun::kClipSize;
        case kAwpSlot:
            return LSWeaponAWP::kClipSize;
        default:
            return 0;
    }
}

// A magazine as full as the cap and the saved stock of the slot's chosen gun allow.
int LSGameViewLayer::fullMagazine(int slot) const {
    return std::min(SaveGame::stock(chosenNumber(slot)), magazineCap(slot));
}

int& LSGameViewLayer::magazineOf(int slot) {
    switch (slot) {
        case kPistolSlot:
            return pistolBulletNum;
        case kMachineGunSlot:
            return machineGunBulletNum;
        default:
            return awpBulletNum;
    }
}

int LSGameViewLayer::chosenNumber(int slot) const {
    switch (slot) {
        case kPistolSlot:
            return pistolNo;
        case kMachineGunSlot:
            return machineGunNo;
        case kAwpSlot:
            return awpNo;
        default:
            return kGrenadeNo;
    }
}

void LSGameViewLayer::playEffect(const std::string& file) const {
    if (switches::effectsOn()) engine::AudioEngine::instance().playEffect(file);
}

void LSGameViewLayer::setLife(int value) {
    life = std::clamp(value, 0, 100);
    if (lifeBar) lifeBar->setPercentage(static_cast<float>(life));
}

// The pictures the battle shows only later (the wall, a wound, the scope, the
// rooms, the endings and the result screens) join the texture cache now, so
// the scene's preload readies them with everything else before the first frame.
void LSGameViewLayer::cacheLaterPictures() {
    for (const char* file :
         {"Wall.png", "LSHurt.png", "LSGetHurt.png", "AWPMask.png", "LSAdytumGunFocus.png", "LSHostageDiedScene.png",
          "LSGameVictoryScene.png", "GameVictoryBk.png", "GameFailureBk.png"})
        engine::TextureCache::instance().addImage(file);
}

engine::Node* LSGameViewLayer::addPicture(const std::string& file, engine::Vec2 position, int zOrder) {
    engine::Node* picture = engine::Sprite::create(file);
    if (!picture) picture = engine::Node::create();
    picture->setPosition(position);
    addChild(picture, zOrder);
    return picture;
}

void LSGameViewLayer::fadeAway(engine::Node* picture, double seconds, engine::Action* last) {
    picture->runAction(
        engine::Sequence::create({engine::DelayTime::create(seconds), engine::FadeOut::create(0.3), last}));
}

engine::Sprite* LSGameViewLayer::addFrameSprite(const std::string& frame, engine::Node* parent, int zOrder) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite && parent) parent->addChild(sprite, zOrder);
    return sprite;
}

// ---------------------------------------------------------------------------
// set-up and HUD

bool LSGameViewLayer::init() {
    level = validLevel(level);
    const int* bk = levelBkColor[level - 1];
    if (!initWithColor({static_cast<std::uint8_t>(bk[0]), static_cast<std::uint8_t>(bk[1]),
                        static_cast<std::uint8_t>(bk[2]), 255}))
        return false;

    playLevelMusic();
    DBHandler::sharedDBHandler()->execute("update gameInfo set currentLevel=%d", level);

    sharedInstance = this;
    enemiesLeft = 0;

    hudBatch = engine::SpriteBatchNode::create("GameMenu.png");
    if (hudBatch) addChild(hudBatch, 4);
    if (!addCrosshair()) return false;

    setTouchEnabled(true);
    setKeypadEnabled(true);

    drawHelicopterTimes();
    resetPlayer();

    readChosenWeapons();
    for (int slot : {kAwpSlot, kMachineGunSlot, kPistolSlot})
        if (chosenNumber(slot)) magazineOf(slot) = fullMagazine(slot);

    initWeapon();
    initButton();
    initMoneyLabel();

    mapLayer = LSGameViewMapLayer::create();
    if (!mapLayer) {
        engine::log("LSGameViewLayer: the battlefield of level %d is missing", level);
        return false;
    }
    addChild(mapLayer, 0);
    if (weaponSlot == kAwpSlot && !lookThroughScope()) return false;

    auto& centre = engine::NotificationCenter::instance();
    for (const ObservedPost& post : kObservedPosts)
        centre.addObserver(this, post.name, [this, handler = post.handler](engine::Ref* o) { (this->*handler)(o); });

    initExplosionEffect(nullptr);
    cacheLaterPictures();

    scheduleUpdate();
    schedule(
        "timeUpdate", [this](float dt) { timeUpdate(dt); }, 1.0f);
    return true;
}

void LSGameViewLayer::playLevelMusic() {
    if (!switches::musicOn()) return;
    auto& audio = engine::AudioEngine::instance();
    if (level % 2 == 0) {
        audio.stopBackgroundMusic();
        audio.preloadBackgroundMusic("bkMusic2.mp3");
        audio.playBackgroundMusic("bkMusic2.mp3", true);
    } else {
        audio.preloadBackgroundMusic("bkMusic.mp3");
        audio.playBackgroundMusic("bkMusic.mp3", true);
    }
}

// Hidden until a gun that aims with it is in hand; without its picture the
// battle cannot be played.
bool LSGameViewLayer::addCrosshair() {
    const engine::Size win = winSize();
    gunFocus = engine::Sprite::createWithSpriteFrameName("GunFocus.png");
    if (!gunFocus) return false;
    gunFocus->setPosition(win.width / 2, win.height / 2);
    gunFocus->setScale(2.0f);
    addChild(gunFocus, 2);
    gunFocus->setVisible(false);
    gunFocusPos = gunFocus->getPosition();
    return true;
}

// One helicopter a level up to level 7, two up to 14, three beyond; each
// comes at a random second of its own share of the level's time.
void LSGameViewLayer::drawHelicopterTimes() {
    const int total = levelTime[level - 1];
    if (level <= 7) {
        helicopterTimes[0] = static_cast<int>(lrand48() % (total - 60)) + 10;
    } else if (level <= 14) {
        const int share = (total - 70) / 2;
        helicopterTimes[0] = static_cast<int>(lrand48() % share) + 10;
        helicopterTimes[1] = static_cast<int>(lrand48() % share) + 10 + share;
    } else {
        const int share = (total - 70) / 3;
        helicopterTimes[0] = static_cast<int>(lrand48() % share) + 10;
        helicopterTimes[1] = static_cast<int>(lrand48() % share) + 10 + share;
        helicopterTimes[2] = static_cast<int>(lrand48() % share) + 10 + (2 * (total - 70)) / 3;
    }
}

void LSGameViewLayer::resetPlayer() {
    setHasHandleTouchInAdytum(false);
    secondsElapsed = 0;
    isReloading = false;
    reloadTimer = nullptr;
    headshotCount = 0;
    rooms.clear();
    isDoorsShown = false;
    hasAFVAppeared = false;
    isHideReady = true;
    isHidden = false;
    gunSprite = nullptr;
    afvClock = 0.0f;
    life = 100;
    swayDirection = 1;
    swayOffset = recoilOffset = 0;
    isShooting = false;
    moveDeltaX = moveDeltaY = 0;
    touchPoints.clear();
}

void LSGameViewLayer::initWeapon() {
    // With no gun chosen (a fresh save) the grenades, which are always owned,
    // go in hand, so that every control has a weapon to work on.
    weaponSlot = pistolNo ? kPistolSlot : machineGunNo ? kMachineGunSlot : awpNo ? kAwpSlot : kGrenadeSlot;
    holdWeapon(weaponSlot);
    if (weaponSlot == kGrenadeSlot) {
        gunFocus->setVisible(true);
        changeGunPortrait(kGrenadeNo);
        return;
    }
    loadGun(chosenNumber(weaponSlot), magazineOf(weaponSlot));
}

void LSGameViewLayer::holdWeapon(int slot) {
    switch (slot) {
        case kPistolSlot:
            weapon = LSWeaponPistol::create();
            break;
        case kMachineGunSlot:
            weapon = LSWeaponMachineGun::create();
            break;
        case kAwpSlot:
            weapon = LSWeaponAWP::create();
            break;
        default:
            weapon = LSWeaponGrenade::create();
            break;
    }
    weapon->print();
    addChild(weapon);
}

void LSGameViewLayer::loadGun(int weaponNo, int magazine) {
    weapon->setWeaponNo(weaponNo);
    weapon->setBulletNum(magazine);
    changeGunPortrait(weaponNo);
}

void LSGameViewLayer::changeGunPortrait(int weaponNo) {
    engine::Vec2 p(400, 240);
    if (gunSprite) {
        gunSprite->removeFromParentAndCleanup(true);
        p = gunFocus->getPosition();
        gunSprite = nullptr;
    }
    const char* frame = nullptr;
    switch (weaponNo) {
        case 2:
            frame = "MachineGun1.png";
            break;
        case 3:
            frame = "Pistol1.png";
            break;
        case 5:
            frame = "MachineGun2.png";
            break;
        case 6:
            frame = "Pistol2.png";
            break;
        case 8:
            frame = "MachineGun3.png";
            break;
        case 9:
            frame = "Pistol3.png";
            break;
        case kGrenadeNo:
            frame = "Grenade.png";
            break;
        default:
            return;
    }
    gunSprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!gunSprite) return;
    if (weaponNo == kGrenadeNo) {
        gunSprite->setPosition(winSize().width / 2, gunSprite->getContentSize().height / 8);
        gunSprite->setAnchorPoint({0, 0.5f});
    } else {
        gunSprite->setOpacity(204);
        gunSprite->setPosition(p);
    }
    addChild(gunSprite, 2);
}

void LSGameViewLayer::initButton() {
    addControlButtons();
    addLevelAndLifeBar();
    addAmmunitionPanel();
    addClockAndEnemyCount();
    addEdgeHints();
    shootSpark = addFrameSprite("LSPlayerShootSpark.png", this, 2);
    if (shootSpark) {
        shootSpark->setVisible(false);
        shootSpark->setPosition(0, 0);
    }
}

void LSGameViewLayer::addControlButtons() {
    const engine::Size win = winSize();
    hideButton = addFrameSprite("Hide.png", this, 2);
    if (hideButton) hideButton->setPosition(sizeOf(hideButton).width / 2 + 20, sizeOf(hideButton).height / 2 + 20);

    shootButton = addFrameSprite("Shoot.png", hudBatch, 0);
    const engine::Size shoot = sizeOf(shootButton);
    if (shootButton) shootButton->setPosition(win.width - shoot.width / 2, shoot.height / 2);

    loadBulletButton = addFrameSprite("LoadBullet.png", hudBatch, 0);
    if (loadBulletButton)
        loadBulletButton->setPosition(win.width - sizeOf(loadBulletButton).width,
                                      shoot.height + sizeOf(loadBulletButton).height / 2);

    switchWeaponButton = addFrameSprite("SwitchWeapon.png", hudBatch, 0);
    if (switchWeaponButton)
        switchWeaponButton->setPosition(win.width - shoot.width - sizeOf(switchWeaponButton).width / 2,
                                        sizeOf(switchWeaponButton).height / 2);
}

void LSGameViewLayer::addLevelAndLifeBar() {
    const engine::Size win = winSize();
    if (engine::Sprite* plate = addFrameSprite("LSLevelBk.png", hudBatch, 0))
        plate->setPosition(sizeOf(plate).width / 2, win.height - sizeOf(plate).height / 2);

    engine::Label* levelLabel = hudLabel(engine::stringf("%d", level), 50);
    levelLabel->setPosition(35, win.height - 30);
    addChild(levelLabel, 4);

    lifeBarBack = addFrameSprite("LSTimerBk.png", this, 4);
    if (lifeBarBack) lifeBarBack->setPosition(166, win.height - 38);

    lifeBar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("LSTimerSprite.png"));
    if (lifeBar) {
        lifeBar->setType(engine::ProgressTimer::Type::Bar);
        lifeBar->setPercentage(100);
        lifeBar->setMidpoint({0, 0});
        lifeBar->setBarChangeRate({1, 0});
        lifeBar->setPosition(166, win.height - 38);
        addChild(lifeBar, 4);
    }
}

void LSGameViewLayer::addAmmunitionPanel() {
    const engine::Size win = winSize();
    const char* icon = "LSGameViewMenuGrenade.png";
    if (weaponSlot == kPistolSlot) icon = "LSGameViewMenuPistol.png";
    if (weaponSlot == kMachineGunSlot) icon = "LSGameViewMenuMachineGun.png";
    if (weaponSlot == kAwpSlot) icon = "LSGameViewMenuAWP.png";
    weaponIcon = addFrameSprite(icon, hudBatch, 0);
    const engine::Size iconSize = sizeOf(weaponIcon);
    if (weaponIcon) weaponIcon->setPosition(win.width - iconSize.width / 2, win.height - iconSize.height / 2);

    engine::Vec2 platePos(win.width - 60, win.height - iconSize.height - 20);
    if (engine::Sprite* plate = addFrameSprite("BulletNum.png", hudBatch, 0)) {
        platePos = {win.width - sizeOf(plate).width / 2, win.height - iconSize.height - sizeOf(plate).height / 2};
        plate->setPosition(platePos);
    }
    bulletLabel = hudLabel("", 22);
    bulletLabel->setPosition(platePos.x + 15, platePos.y);
    addChild(bulletLabel, 4);
    bulletNumUpdate(nullptr);
}

void LSGameViewLayer::addClockAndEnemyCount() {
    const engine::Size win = winSize();
    menuButton = addFrameSprite("LSGameViewMenuSetting.png", hudBatch, 0);
    if (menuButton) menuButton->setPosition(win.width / 2, win.height - sizeOf(menuButton).height / 2);

    timeLeft = levelTime[level - 1];
    timeLabel = hudLabel("", 20);
    timeLabel->setAnchorPoint({0, 0.5f});
    timeLabel->setPosition(menuButton ? menuButton->getPositionX() : win.width / 2, win.height - 20);
    addChild(timeLabel, 4);
    updateTimeLabel();

    npcNumLabel = hudLabel(engine::stringf("%d", enemiesLeft), 20);
    npcNumLabel->setPosition(192, 464);
    addChild(npcNumLabel, 4);
}

// Arrows at the left and right edges that blink while enemies stand beyond them.
void LSGameViewLayer::addEdgeHints() {
    const engine::Size win = winSize();
    leftHint = addFrameSprite("LSHint.png", hudBatch, 0);
    if (leftHint) {
        leftHint->setAnchorPoint({0, 0.5f});
        leftHint->setVisible(false);
        leftHint->setPosition(0, win.height / 2);
    }
    rightHint = addFrameSprite("LSHint.png", hudBatch, 0);
    if (rightHint) {
        rightHint->setRotation(180);
        rightHint->setAnchorPoint({0, 0.5f});
        rightHint->setVisible(false);
        rightHint->setPosition(win.width, win.height / 2);
    }
    isLeftHintBlinking = isRightHintBlinking = false;
}

void LSGameViewLayer::initMoneyLabel() {
    const engine::Size win = winSize();
    if (engine::Sprite* coin = addFrameSprite("LSGameViewMoney.png", hudBatch, 0))
        coin->setPosition(25, win.height - 104);
    moneyLabel = hudLabel(engine::stringf("%d", readMoney()), 20);
    moneyLabel->setAnchorPoint({0, 0.5f});
    moneyLabel->setPosition(52, win.height - 104);
    addChild(moneyLabel, 4);
}

void LSGameViewLayer::updateMoneyLabel() {
    if (moneyLabel) moneyLabel->setString(engine::stringf("%d", readMoney()));
}

void LSGameViewLayer::bulletNumUpdate(engine::Ref*) {
    if (!weapon) return;
    // Taken even without a label, so that it never outlives its shot.
    const int afterShot = weapon->takeStockAfterShot();
    if (!bulletLabel) return;
    const int stock = afterShot >= 0 ? afterShot : SaveGame::stock(weapon->getWeaponNo());
    const int magazine = weaponSlot == kGrenadeSlot ? stock : magazineOf(weaponSlot);
    bulletLabel->setString(engine::stringf("%d/%d", magazine, stock));
}

void LSGameViewLayer::updateTimeLabel() {
    if (timeLabel) timeLabel->setString(clockText(timeLeft));
}

void LSGameViewLayer::timeUpdate(float) {
    timeLeft -= 1;
    if (timeLeft == 0) {
        unschedule("timeUpdate");
        timeOverAnimation();
    }
    afvClock = static_cast<float>(afvClock + 0.1);
    const float afvThreshold = AFVMovePos[level - 1][0];
    if (afvClock > afvThreshold && afvThreshold > 0 && !hasAFVAppeared) {
        hasAFVAppeared = true;
        AFVAppear();
    }
    secondsElapsed += 1;
    if (isRoomOpen()) return;
    const int helicopters = level <= 7 ? 1 : (level <= 14 ? 2 : 3);
    for (int i = 0; i < helicopters; ++i)
        if (secondsElapsed == helicopterTimes[i]) {
            helicopterAppear();
            break;
        }
    updateTimeLabel();
}

void LSGameViewLayer::updateNPCNum(int count, int killKind) {
    if (killKind == kStartingCount) {
        enemiesLeft = count;
        if (npcNumLabel) npcNumLabel->setString(engine::stringf("%d", count));
        return;
    }
    const int killed = enemiesLeft - count;
    enemiesLeft = count;
    const int reward = killKind >= 0 && killKind < 4 ? kKillReward[killKind] : 0;
    SaveGame::addMoney(killed * reward);
    updateMoneyLabel();
    if (npcNumLabel) npcNumLabel->setString(engine::stringf("%d", count));
    if (count == 0 && !isDoorsShown) {
        isDoorsShown = true;
        showDoors();
        playEffect("enemy_cleared.mp3");
    }
}

void LSGameViewLayer::shootHeadNumIncreased() {
    headshotCount += 1;
    engine::Sprite* banner = addFrameSprite("LSShootHead.png", this, 4);
    if (!banner) return;
    banner->setPosition(winSize().width / 2, 100);
    banner->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5), engine::FadeOut::create(1.0),
                                  engine::CallFuncN::create([this](engine::Node* n) { removeNodeFromParent(n); })}));
}

void LSGameViewLayer::removeNodeFromParent(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------------------
// controls

void LSGameViewLayer::onTouchesBegan(const engine::TouchList& touches) {
    isHidePressed = false;
    for (engine::Touch* touch : touches) {
        if (closedARoom(touch)) continue;  // the room saw it first and closed
        const engine::Vec2 p = touch->getLocation();
        if (screen::hits(hideButton, p)) {
            // Held while a room is open, the press stays dead even when the
            // same finger closes the room before it lifts.
            if (!isRoomOpen()) isHidePressed = true;
        } else if (screen::hits(shootButton, p)) {
            firePress();
        } else if (screen::hits(menuButton, p)) {
            openPauseMenu();
        } else if (screen::hits(loadBulletButton, p)) {
            if (!isReloading && !isBulletNumFull()) startReload();
        } else if (screen::hits(switchWeaponButton, p)) {
            switchWeapon();
        } else {
            // Only ids 0..9 have a clock entry; other fingers do not aim.
            const int id = touch->getID();
            if (id < 0 || id >= kTrackedTouches) continue;
            touchPoints[id] = engine::make<TouchPoint>(p.x, p.y);
            lastMoveClock[id] = engine::Clock::processorMicros();
        }
    }
}

bool LSGameViewLayer::isOnControl(engine::Vec2 p) const {
    for (const engine::Node* control : {hideButton, shootButton, menuButton, loadBulletButton, switchWeaponButton})
        if (screen::hits(control, p)) return true;
    return false;
}

void LSGameViewLayer::firePress() {
    if (!weapon) return;
    if (weapon->getBulletNum() <= 0) {
        playEffect("Dry Fire.mp3");
        return;
    }
    if (!weapon->getCanShoot()) return;
    weapon->shoot();
    const int number = weapon->getWeaponNo();
    if (number == kGrenadeNo) return;
    isShooting = true;
    if (!isSniper(number)) showShootSpark();
}

void LSGameViewLayer::openPauseMenu() {
    if (LSGameMenu* menu = LSGameMenu::create()) {
        menu->setPosition(0, 0);
        addChild(menu, 4);
    }
    gamePause();
    engine::AudioEngine::instance().stopAllEffects();
}

void LSGameViewLayer::onTouchesMoved(const engine::TouchList& touches) {
    if (isHidden) return;
    const engine::Vec2 before = gunFocus->getPosition();
    for (engine::Touch* touch : touches) {
        const int id = touch->getID();
        auto found = touchPoints.find(id);
        if (found == touchPoints.end()) continue;

        const std::int64_t now = engine::Clock::processorMicros();
        double dt = static_cast<double>(now - lastMoveClock[id]) / 1000000.0;
        lastMoveClock[id] = now;
        if (dt < 0.0005) dt = 0.0005;

        TouchPoint* finger = found->second.get();
        const engine::Vec2 p = touch->getLocation();
        const float dx = p.x - finger->getX(), dy = p.y - finger->getY();
        finger->setX(p.x);
        finger->setY(p.y);

        const double speed = 0.005 / dt + 2;
        moveDeltaX = static_cast<float>(dx * speed);
        moveDeltaY = static_cast<float>(dy * speed);
        if (moveDeltaX != 0 || moveDeltaY != 0) {
            if (weapon && isSniper(weapon->getWeaponNo()))
                dragMap(-kFieldHeight * mapLayer->getScale() / 2);
            else
                moveCrosshair();
        }
        gunFocusPos += gunFocus->getPosition() - before;
        break;
    }
}

void LSGameViewLayer::dragMap(float minY) {
    const float s = mapLayer->getScale();
    const float wm = kFieldWidth * s, hm = kFieldHeight * s;
    const engine::Vec2 m = mapLayer->getPosition();
    mapLayer->setPosition(clampf(m.x - moveDeltaX, -wm / 2 + kScopeMargin, wm / 2 - kScopeMargin),
                          clampf(m.y - moveDeltaY, minY, hm / 2 - kScopeMargin));
}

void LSGameViewLayer::moveCrosshair() {
    const engine::Size win = winSize();
    const engine::Vec2 c = gunFocus->getPosition();
    const engine::Vec2 q(c.x + moveDeltaX, c.y + moveDeltaY);
    if (engine::Rect(0, 0, win.width, win.height).containsPoint(q)) {
        gunFocus->setPosition(q);
        return;
    }
    // Past an edge the crosshair stops on it, and the overshoot pans the field.
    engine::Vec2 next = c;
    const float ex = stopAtEdge(q.x, win.width, next.x);
    const float ey = stopAtEdge(q.y, win.height, next.y);
    gunFocus->setPosition(next);
    const engine::Vec2 m = mapLayer->getPosition();
    mapLayer->setPosition(clampf(m.x + ex, win.width / 2 - kFieldWidth / 2, kFieldWidth / 2 - win.width / 2),
                          clampf(m.y + ey, win.height / 2 - kFieldHeight / 2, kFieldHeight / 2 - win.height / 2));
}

void LSGameViewLayer::moving(int mode) {
    const engine::Vec2 before = gunFocus->getPosition();
    if (mode == kCrosshairMode)
        moveCrosshair();
    else
        dragMap(-kFieldHeight * mapLayer->getScale() / 2 + kScopeMargin);
    gunFocusPos += gunFocus->getPosition() - before;
}

void LSGameViewLayer::onTouchesEnded(const engine::TouchList& touches) { endTouches(touches); }

void LSGameViewLayer::onTouchesCancelled(const engine::TouchList& touches) { endTouches(touches); }

void LSGameViewLayer::endTouches(const engine::TouchList& touches) {
    moveDeltaX = moveDeltaY = 0;
    for (engine::Touch* touch : touches) {
        if (closedARoom(touch)) {
            setHasHandleTouchInAdytum(false);
        } else if (screen::hits(hideButton, touch->getLocation()) && isHidePressed) {
            if (!isRoomOpen() && isHideReady) {
                if (isHidden)
                    playerAppear();
                else
                    playerHide();
            }
            isHidePressed = false;
        }
        touchPoints.erase(touch->getID());
    }
    if (isShooting) {
        stopShoot(nullptr);
        isShooting = false;
    }
}

void LSGameViewLayer::playerHide() {
    playEffect("hide.mp3");
    isHidden = true;
    wall = engine::Sprite::create("Wall.png");
    if (!wall) return;  // hidden all the same, without the picture
    wall->setAnchorPoint({0, 0});
    wall->setPosition(0, -wall->getContentSize().height);
    addChild(wall, 1);
    isHideReady = false;
    wall->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.3, {0, 0}),
        engine::MoveBy::create(0.1, {0, -20}),
        engine::MoveBy::create(0.05, {0, 10}),
        engine::CallFuncN::create([this](engine::Node* n) { wallAppear(n); }),
    }));
    mapLayer->runAction(CoverMove::create(0.3, 50, &coverLift));
}

void LSGameViewLayer::playerAppear() {
    if (!wall) {
        isHidden = false;
        isHideReady = true;
        return;
    }
    isHideReady = false;
    wall->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.3, {0, -wall->getContentSize().height}),
        engine::CallFuncN::create([this](engine::Node* n) { wallDisappear(n); }),
    }));
    mapLayer->runAction(CoverMove::create(0.3, -50, &coverLift));
}

void LSGameViewLayer::wallAppear(engine::Node*) { isHideReady = true; }

void LSGameViewLayer::wallDisappear(engine::Node*) {
    if (wall) wall->removeFromParentAndCleanup(true);
    wall = nullptr;
    isHidden = false;
    isHideReady = true;
}

void LSGameViewLayer::switchWeapon() {
    putAwayWeapon();
    const float oldScale = mapLayer->getScale();
    int next = kGrenadeSlot;
    switch (weaponSlot) {
        case kPistolSlot:
            next = machineGunNo ? kMachineGunSlot : (awpNo ? kAwpSlot : kGrenadeSlot);
            break;
        case kMachineGunSlot:
            next = awpNo ? kAwpSlot : kGrenadeSlot;
            break;
        case kAwpSlot:
            if (awpMask) awpMask->removeFromParentAndCleanup(true);
            awpMask = nullptr;
            next = kGrenadeSlot;
            break;
        default:
            // With no gun chosen the grenade stays in hand.
            next = pistolNo ? kPistolSlot : (machineGunNo ? kMachineGunSlot : (awpNo ? kAwpSlot : kGrenadeSlot));
            break;
    }
    weaponSlot = next;
    changeWeapon(weaponSlot);

    static const char* const icons[] = {"", "LSGameViewMenuPistol.png", "LSGameViewMenuMachineGun.png",
                                        "LSGameViewMenuAWP.png", "LSGameViewMenuGrenade.png"};
    if (weaponIcon) weaponIcon->setSpriteFrame(icons[weaponSlot]);

    if (weaponSlot == kAwpSlot) zoomIn();
    if (weaponSlot == kGrenadeSlot) zoomOut(oldScale);

    bulletNumUpdate(nullptr);
    playEffect("SwitchWeapon1.mp3");
}

// A gun whose kind the shop gave another choice during a pause leaves its
// magazine with it: the chosen one comes loaded at its next draw.
void LSGameViewLayer::putAwayWeapon() {
    if (!weapon) return;
    const int chosen = chosenNumber(weaponSlot);
    if (weaponSlot != kGrenadeSlot && weapon->getWeaponNo() != chosen)
        magazineOf(weaponSlot) = chosen ? fullMagazine(weaponSlot) : 0;
    weapon->removeFromParentAndCleanup(true);
    weapon = nullptr;
}

// The scope's mask over the window and the field magnified; false, with the
// view unchanged, when the mask picture is missing.
bool LSGameViewLayer::lookThroughScope() {
    awpMask = engine::Sprite::create("AWPMask.png");
    if (!awpMask) return false;
    const engine::Size win = winSize();
    awpMask->setPosition(win.width / 2, win.height / 2);
    addChild(awpMask, 2);
    mapLayer->setScale(kScopeScale);
    return true;
}

// The battlefield point under the crosshair comes under the scope's centre,
// three times larger; behind the wall too, where the map keeps its lift.
void LSGameViewLayer::zoomIn() {
    if (!lookThroughScope()) return;
    const engine::Size win = winSize();
    stopViewMoves();
    withoutCoverLift([&] {
        const engine::Vec2 c = gunFocus->getPosition(), m = mapLayer->getPosition();
        moveDeltaX = (c.x - m.x - 400) * 3;
        moveDeltaY = (c.y - m.y - 240) * 3;
        gunFocus->setPosition(win.width / 2, win.height / 2);
        mapLayer->setPosition(0, 0);
        moving(kMapDragMode);
    });
}

// Recoil moves still under way would carry the crosshair and the field off
// the place the zoom puts them (a machine gun's climb returning, say, would
// leave the scope's crosshair off its centre). The cover's rise or fall goes
// on.
void LSGameViewLayer::stopViewMoves() {
    gunFocus->stopAllActions();
    mapLayer->stopActionByTag(kRecoilTag);
}

void LSGameViewLayer::withoutCoverLift(const std::function<void()>& change) {
    mapLayer->setPositionY(mapLayer->getPositionY() - coverLift);
    change();
    mapLayer->setPositionY(mapLayer->getPositionY() + coverLift);
}

// The crosshair keeps its battlefield point (within the pan limits of
// crosshair mode). Behind the wall the view stays where it is, unless it
// leaves the scope: the scope's pan would leave the field off screen, so that
// switch moves the view as in the open.
void LSGameViewLayer::zoomOut(float oldScale) {
    mapLayer->setScale(1.0f);
    const bool leavingScope = oldScale != 1.0f;
    if (isHidden && !leavingScope) return;
    stopViewMoves();
    withoutCoverLift([&] {
        const engine::Vec2 m = mapLayer->getPosition();
        // The pan shrinks by the zoom being left (3 from the scope, 1 from
        // the other guns).
        const float shrink = oldScale > 0 ? oldScale : 1.0f;
        moveDeltaX = -m.x / shrink;
        moveDeltaY = -m.y / shrink;
        mapLayer->setPosition(0, 0);
        moving(kCrosshairMode);
    });
}

void LSGameViewLayer::changeWeapon(int slot) {
    if (slot < kPistolSlot || slot > kGrenadeSlot) return;
    if (slot == kPistolSlot) gunFocus->setVisible(false);
    if (slot == kAwpSlot || slot == kGrenadeSlot) gunFocus->setVisible(true);
    holdWeapon(slot);
    if (slot == kGrenadeSlot) {
        changeGunPortrait(kGrenadeNo);
        return;
    }
    const int number = chosenNumber(slot);
    // A magazine never holds more than the gun's stock (the shop may have
    // changed the gun of this kind during a pause).
    int& magazine = magazineOf(slot);
    magazine = std::min(magazine, SaveGame::stock(number));
    loadGun(number, magazine);
}

void LSGameViewLayer::showDoors() {
    mapLayer->showDoors();
    const long first = lrand48();
    doorKinds[0] = static_cast<int>(first % 3) + 1;
    int left[2], n = 0;
    for (int kind = LSAdytum::kBombRoom; kind <= LSAdytum::kHostageRoom; ++kind)
        if (kind != doorKinds[0]) left[n++] = kind;
    const long second = lrand48();
    doorKinds[1] = second % 2 == 0 ? left[0] : left[1];
    doorKinds[2] = second % 2 == 0 ? left[1] : left[0];
    currentDoor = 0;
    for (int kind : doorKinds) {
        LSAdytum* room = LSAdytum::create();
        if (!room) continue;
        addChild(room, 3);
        room->show(kind);
        room->runInBackground();
        rooms.push_back(room);
    }
}

void LSGameViewLayer::doorOpen(int index) {
    if (rooms.empty() || index < 0 || index >= static_cast<int>(rooms.size())) return;
    rooms[static_cast<std::size_t>(index)]->comeToShow();
    currentDoor = index + 1;
}

void LSGameViewLayer::doorClosed(engine::Touch* closingTouch) {
    currentDoor = 0;
    if (!closingTouch) return;
    roomClosingTouch = closingTouch;
    hasHandleTouchInAdytum = true;
    // Seen here first, the finger may have been taken for an aiming one.
    touchPoints.erase(closingTouch->getID());
}

void LSGameViewLayer::setHasHandleTouchInAdytum(bool value) {
    hasHandleTouchInAdytum = value;
    if (!value) roomClosingTouch = nullptr;
}

bool LSGameViewLayer::closedARoom(const engine::Touch* touch) const {
    return hasHandleTouchInAdytum && touch != nullptr && touch == roomClosingTouch.get();
}

bool LSGameViewLayer::isRoomOpen() const { return isDoorsShown && currentDoor != 0; }

// ---------------------------------------------------------------------------
// firing, reloading and hits

void LSGameViewLayer::shoot(engine::Ref*) {
    if (!weapon) return;
    const int number = weapon->getWeaponNo();
    if (hasKickingPicture(number) && gunSprite) {
        gunSprite->setScale(1.2f);
        gunSprite->setOpacity(255);
    }
    if (isRoomOpen()) {
        if (LSAdytum* room = rooms.at(static_cast<std::size_t>(currentDoor - 1))) room->playerShoot(number);
        return;
    }
    if (number == kGrenadeNo) {
        throwGrenade();
        return;
    }
    const engine::Vec2 aim = gunFocus->getPosition();
    if (!mapLayer->playerShoot(aim, number)) mapLayer->shootFoot(aim, number);
    applyRecoil(number);
}

void LSGameViewLayer::applyRecoil(int number) {
    float r = weapon->getRecoil();
    const float top = winSize().height;
    if (isSniper(number)) {
        // The dip stops at the field's lowest pan for the scope, -550; below
        // it (the drag reaches -720) there is no room for one, and the view
        // never kicks upward.
        const float y = mapLayer->getPositionY();
        if (y - r < -550) r = std::max(y + 550, 0.0f);
        engine::Action* dip =
            engine::Sequence::create({engine::MoveBy::create(0.1, {0, -r}), engine::MoveBy::create(0.1, {0, r})});
        dip->setTag(kRecoilTag);
        mapLayer->runAction(dip);
    } else if (isPistol(number)) {
        const float y = gunFocus->getPositionY();
        const float d = std::min(y + r, top) - y;
        gunFocus->runAction(
            engine::Sequence::create({engine::MoveBy::create(0.1, {0, d}), engine::MoveBy::create(0.1, {0, -d})}));
    } else if (r != 0) {
        const float y = gunFocus->getPositionY();
        const float d = std::min(y + r, top) - y;
        recoilOffset += d;
        gunFocus->runAction(engine::MoveBy::create(static_cast<float>(d * 0.1 / 30), {0, d}));
    } else {
        const float old = swayOffset;
        swayOffset += static_cast<float>(swayDirection * 20);
        if (swayDirection == 1 && swayOffset > 50) {
            swayOffset = 50;
            swayDirection = -1;
        } else if (swayDirection == -1 && swayOffset < -50) {
            swayOffset = -50;
            swayDirection = 1;
        }
        const float e = swayOffset - old;
        gunFocus->runAction(engine::MoveBy::create(static_cast<float>(std::fabs(e) * 0.1 / 30), {e, 0}));
    }
}

void LSGameViewLayer::throwGrenade() {
    const engine::Size win = winSize();
    const engine::Vec2 m = mapLayer->getPosition();
    engine::Sprite* grenade = engine::Sprite::createWithSpriteFrameName("LSGrenade.png");
    if (!grenade) grenade = engine::create<engine::Sprite>();
    grenade->setPosition(win.width / 2 - m.x, grenade->getContentSize().height / 2);
    mapLayer->addChild(grenade, 2);
    const engine::Vec2 c = gunFocus->getPosition();
    const engine::Vec2 target(c.x - m.x, c.y + 150);
    grenade->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::RotateBy::create(1.0, 960),
            engine::Sequence::create({
                engine::MoveTo::create(0.5, target),
                engine::Spawn::create({engine::MoveBy::create(0.5, {0, -150}), engine::ScaleTo::create(0.5, 0.2f)}),
            }),
        }),
        engine::CallFuncN::create([this](engine::Node* n) { grenadeExplosion(n); }),
    }));
}

void LSGameViewLayer::grenadeExplosion(engine::Node* grenade) {
    switches::vibrate(kStatusBlastVibration);
    const engine::Vec2 m = mapLayer->getPosition();
    engine::Vec2 q = grenade->getPosition() + m;
    if (q.y > 240) q.y = 240;
    showExplosionEffect(q - m);
    grenade->removeFromParentAndCleanup(true);
    mapLayer->playerShoot(q, kGrenadeNo);
}

void LSGameViewLayer::initExplosionEffect(engine::Ref*) {
    explosion = LSParticleBomb::create();
    if (!explosion) return;
    mapLayer->addChild(explosion.get(), 10);
    explosion->tuneBurst(1.0f, 100, 1000);
    const engine::Size win = winSize();
    explosion->setPosition(win.width / 2, win.height / 2);
    explosion->stopSystem();
}

void LSGameViewLayer::showExplosionEffect(engine::Vec2 point) {
    playEffect("Grenade.mp3");
    if (!explosion) return;
    explosion->setPosition(point);
    explosion->resetSystem();
}

void LSGameViewLayer::showShootSpark() {
    if (!shootSpark) return;
    shootSpark->stopAllActions();
    shootSpark->setVisible(true);
    engine::Blink* blink = engine::Blink::create(0.2, 1);
    if (weapon && isPistol(weapon->getWeaponNo()))
        shootSpark->runAction(engine::Sequence::create(
            {blink, engine::CallFuncN::create([this](engine::Node* n) { shootSparkHide(n); })}));
    else
        shootSpark->runAction(engine::RepeatForever::create(blink));
}

void LSGameViewLayer::shootSparkHide(engine::Node*) {
    if (!shootSpark) return;
    // Stopped first: a stopped blink puts back the visibility it started with.
    shootSpark->stopAllActions();
    shootSpark->setVisible(false);
}

void LSGameViewLayer::stopShoot(engine::Ref*) {
    if (!weapon) return;
    const int number = weapon->getWeaponNo();
    if (hasKickingPicture(number) && gunSprite) {
        gunSprite->setScale(1.0f);
        gunSprite->setOpacity(204);
    }
    if (isMachineGun(number)) {
        shootSparkHide(nullptr);
        gunFocus->runAction(
            engine::MoveBy::create(static_cast<float>(recoilOffset * 0.1 / 30), {-swayOffset, -recoilOffset}));
    }
    swayDirection = 1;
    swayOffset = 0;
    recoilOffset = 0;
    weapon->stopShoot();
    isShooting = false;
}

void LSGameViewLayer::startReload() {
    if (reloadTimer) {
        reloadTimer->removeFromParentAndCleanup(true);
        reloadTimer = nullptr;
        unschedule("loadWeaponBullet");
    }
    isReloading = true;
    reloadPercentage = 10;
    reloadTimer =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("LSLoadWeaponTimerSprite.png"));
    if (reloadTimer) {
        reloadTimer->setType(engine::ProgressTimer::Type::Radial);
        reloadTimer->setPercentage(reloadPercentage);
        reloadTimer->setMidpoint({0.5f, 0.5f});
        reloadTimer->setBarChangeRate({0, 0});
        reloadTimer->setPosition(400, 240);
        addChild(reloadTimer, 4);
    }
    schedule(
        "loadWeaponBullet", [this](float dt) { loadWeaponBullet(dt); }, 0.2f);
}

void LSGameViewLayer::loadWeaponBullet(float) {
    reloadPercentage = static_cast<float>(reloadPercentage + 16.666666666666668);
    if (reloadTimer) reloadTimer->setPercentage(reloadPercentage);
    if (reloadPercentage < 110) return;
    isReloading = false;
    if (reloadTimer) reloadTimer->removeFromParentAndCleanup(true);
    reloadTimer = nullptr;
    unschedule("loadWeaponBullet");
    if (weapon) weapon->loadBullet();
    playEffect("LoadBullet.mp3");
}

bool LSGameViewLayer::isBulletNumFull() {
    if (!weapon) return true;
    const int number = weapon->getWeaponNo();
    if (number == kGrenadeNo) return true;
    const int stock = SaveGame::stock(number);
    int magazine = 0, cap = 0;
    if (isSniper(number)) {
        magazine = awpBulletNum;
        cap = LSWeaponAWP::kClipSize;
    } else if (isMachineGun(number)) {
        magazine = machineGunBulletNum;
        cap = LSWeaponMachineGun::kClipSize;
    } else {
        magazine = pistolBulletNum;
        cap = LSWeaponPistol::kClipSize;
    }
    return !(magazine < stock && magazine != cap);
}

void LSGameViewLayer::npcShoot1(engine::Vec2 impact) {
    const engine::Vec2 p = impact + mapLayer->getPosition();
    if (isHidden) return;
    playEffect("enemy_fire.mp3");
    takeEnemyHit(p);
}

void LSGameViewLayer::npcShoot(engine::Ref*) {
    if (isHidden) return;
    takeEnemyHit({400, 240});
}

// A wound shows where it was taken; the killing one covers the screen, and the
// level ends only once that picture has faded.
void LSGameViewLayer::takeEnemyHit(engine::Vec2 woundAt) {
    if (life == 0) {
        engine::log("you are dead");
        return;
    }
    setLife(life - 5);
    switches::vibrate(kStatusHitVibration);
    if (life > 0) {
        engine::Node* hurt = addPicture("LSHurt.png", woundAt, 0);
        playEffect("player_injured.mp3");
        fadeAway(hurt, 1.0, removeWhenDone());
    } else {
        engine::Node* hurt = addPicture("LSGetHurt.png", {400, 240}, 0);
        playEffect("player_killed.mp3");
        fadeAway(hurt, 1.0, engine::CallFuncN::create([this](engine::Node* n) {
                     removeNodeFromParent(n);
                     playerDied();
                 }));
    }
}

void LSGameViewLayer::adytumNpcShoot() {
    if (life == 0) {
        engine::log("you are dead");
        return;
    }
    life = 0;
    fadeAway(addPicture("LSGetHurt.png", {400, 240}, 0), 1.0, removeWhenDone());
    setLife(0);
    playEffect("player_killed.mp3");
    for (const auto& room : rooms) room->setTouchEnabled(false);
    gameOver(nullptr);
}

void LSGameViewLayer::playerDied() { gameOver(nullptr); }

void LSGameViewLayer::adytumExplosion(engine::Ref*) {
    switches::vibrate(kStatusBlastVibration);
    setTouchEnabled(false);
    RevursivelyStopAllChildren(this);
    if (LSParticleBomb* bomb = LSParticleBomb::create()) {
        addChild(bomb, 3);
        bomb->tuneBurst(3.0f, 300, 10000);
        bomb->setPosition(400, 240);
    }
    gameOver(nullptr);
}

double LSGameViewLayer::distance(engine::Vec2 a, engine::Vec2 b) {
    const float sum = (b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x);
    return std::sqrt(static_cast<double>(sum));
}

engine::Vec2 LSGameViewLayer::intersection(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2) {
    const float t = ((a1.x - b1.x) * (b1.y - b2.y) - (a1.y - b1.y) * (b1.x - b2.x)) /
                    ((a1.x - a2.x) * (b1.y - b2.y) - (a1.y - a2.y) * (b1.x - b2.x));
    return {a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y)};
}

void LSGameViewLayer::intersection_line_circle(engine::Vec2 m, double r, engine::Vec2 p1, engine::Vec2 p2,
                                               engine::Vec2& out1, engine::Vec2& out2) {
    const engine::Vec2 p(m.x + (p1.y - p2.y), m.y + (p2.x - p1.x));
    const engine::Vec2 foot = intersection(p, m, p1, p2);
    const double d = distance(foot, m);
    const double k = std::sqrt(r * r - d * d) / distance(p1, p2);
    const double ux = p2.x - p1.x, uy = p2.y - p1.y;
    out1 = {static_cast<float>(foot.x + k * ux), static_cast<float>(foot.y + k * uy)};
    out2 = {static_cast<float>(foot.x - k * ux), static_cast<float>(foot.y - k * uy)};
}

float LSGameViewLayer::heronsformula(float x1, float y1, float x2, float y2, float x3, float y3) {
    auto side = [](float ax, float ay, float bx, float by) {
        return static_cast<float>(std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
    };
    const float s1 = side(x1, y1, x2, y2), s2 = side(x2, y2, x3, y3), s3 = side(x3, y3, x1, y1);
    const float h = (s1 + s2 + s3) / 2;
    // Rounding can make a flat triangle's product slightly negative: its area is 0.
    const float product = std::max((h - s1) * h * (h - s2) * (h - s3), 0.0f);
    return static_cast<float>(std::sqrt(product));
}

bool LSGameViewLayer::triangleContainPoint(float x1, float y1, float x2, float y2, float x3, float y3, float px,
                                           float py) {
    const float e = heronsformula(x1, y1, x2, y2, x3, y3) -
                    (heronsformula(x1, y1, x2, y2, px, py) + heronsformula(x2, y2, x3, y3, px, py) +
                     heronsformula(x3, y3, x1, y1, px, py));
    // Truncated toward zero without a conversion to int, which a huge or
    // undefined difference would overflow.
    return std::fabs(std::trunc(static_cast<double>(e))) < 0.001;
}

// ---------------------------------------------------------------------------
// helicopter and armoured vehicle

void LSGameViewLayer::helicopterAppear() {
    playEffect("helicopter.mp3");
    helicopterSide = static_cast<int>(lrand48() % 2);
    const bool fromRight = helicopterSide == 0;
    engine::Sprite* helicopter =
        engine::Sprite::createWithSpriteFrameName(fromRight ? "LSHelicopter6.png" : "LSHelicopter26.png");
    if (!helicopter) helicopter = engine::create<engine::Sprite>();
    helicopter->setPosition(fromRight ? engine::Vec2(800, 480) : engine::Vec2(0, 480));
    helicopter->setScale(0.1f);
    mapLayer->addChild(helicopter, 3);
    helicopter->setRole("helicopter");
    helicopter->runAction(engine::RepeatForever::create(engine::Animate::create(
        numberedAnimation(fromRight ? "LSHelicopter%d.png" : "LSHelicopter2%d.png", {6, 7, 8, 9, 10}, 0.4f))));

    const engine::BezierConfig approach{fromRight ? engine::Vec2(800, 0) : engine::Vec2(0, 0), {400, 480}, {400, 240}};
    const engine::BezierConfig departure{{400, 0},
                                         fromRight ? engine::Vec2(800, 480) : engine::Vec2(0, 480),
                                         fromRight ? engine::Vec2(0, 480) : engine::Vec2(800, 480)};
    helicopter->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::BezierTo::create(2.0, approach), engine::ScaleTo::create(2.0, 1.0f)}),
        engine::CallFuncN::create([this](engine::Node* n) { helicopterShoot(n); }),
        engine::DelayTime::create(2.0),
        engine::CallFuncN::create([this](engine::Node* n) { helicopterLeave(n); }),
        engine::Spawn::create({engine::BezierTo::create(2.0, departure), engine::ScaleTo::create(2.0, 1.0f)}),
        engine::CallFuncN::create([this](engine::Node* n) { helicopterDisappear(n); }),
    }));
}

void LSGameViewLayer::helicopterShoot(engine::Node* helicopter) {
    const bool fromRight = helicopterSide == 0;
    engine::Animation* firing = engine::Animation::createWithFrameNames(
        fromRight ? std::vector<std::string>{"LSHelicopter11.png", "LSHelicopter12.png"}
                  : std::vector<std::string>{"LSHelicopter211.png", "LSHelicopter212.png"},
        0.05f, 20);
    helicopter->runAction(engine::Animate::create(firing));
    playEffect("Helicopter_fire.mp3");
    if (isHidden || life == 0) return;

    const engine::Size win = winSize();
    fadeAway(addPicture("LSGetHurt.png", {win.width / 2, win.height / 2}, 0), 2.0, removeWhenDone());
    addMuzzleFlash(helicopter, {159, 64}, 2.0, 2880);
    setLife(life - 80);
    switches::vibrate(kStatusBlastVibration);
    if (life == 0) {
        playEffect("player_killed.mp3");
        gameOver(nullptr);
    } else {
        playEffect("player_injured.mp3");
    }
}

// Spins at the gun's muzzle for as long as the burst lasts, then goes.
void LSGameViewLayer::addMuzzleFlash(engine::Node* vehicle, engine::Vec2 muzzle, double seconds, float degrees) {
    engine::Sprite* flash = addFrameSprite("LSPlayerShootSpark.png", vehicle, 0);
    if (!flash) return;
    flash->setPosition(muzzle);
    flash->runAction(engine::Sequence::create({engine::RotateBy::create(seconds, degrees), removeWhenDone()}));
}

void LSGameViewLayer::helicopterLeave(engine::Node* helicopter) {
    const bool fromRight = helicopterSide == 0;
    helicopter->runAction(engine::Animate::create(
        numberedAnimation(fromRight ? "LSHelicopter%d.png" : "LSHelicopter2%d.png", {1, 2, 3, 4, 5, 5}, 0.5f)));
}

void LSGameViewLayer::helicopterDisappear(engine::Node* helicopter) {
    helicopter->removeAllChildren(true);
    helicopter->removeFromParentAndCleanup(true);
}

void LSGameViewLayer::AFVAppear() {
    playEffect("vehicle.mp3");
    // Every level drives the vehicle along the first record's path.
    const float startX = AFVMovePos[0][1], startY = AFVMovePos[0][2];
    const float firstRun = AFVMovePos[0][3], secondRun = AFVMovePos[0][4];
    afvSprite = engine::Sprite::createWithSpriteFrameName("afvSprite.png");
    if (!afvSprite) afvSprite = engine::create<engine::Sprite>();
    afvSprite->setPosition(startX, startY);
    mapLayer->addChild(afvSprite, 2);
    for (int i = 1; i <= 4; ++i) {
        engine::Sprite* wheel = addFrameSprite("afvWheel.png", afvSprite, 0);
        if (!wheel) continue;
        wheel->setPosition(70.0f * static_cast<float>(i), wheel->getContentSize().height / 2 - 20);
        wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0, 180)));
    }
    afvSprite->runAction(engine::Sequence::create({
        engine::MoveBy::create(firstRun / 80, {firstRun, 0}),
        engine::MoveBy::create(secondRun / 80, {secondRun, 0}),
        engine::CallFuncN::create([this](engine::Node* n) { AFVDisappear(n); }),
    }));
    const auto delay = static_cast<double>(lrand48() % 4 + 1);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFuncN::create([this](engine::Node* n) { AFVStartShoot(n); })}));
}

void LSGameViewLayer::AFVStartShoot(engine::Node*) {
    afvShotCount = 0;
    if (afvSprite) addMuzzleFlash(afvSprite, {235, 77}, 4.0, 5760);
    playEffect("armored_car_fire.mp3");
    schedule(
        "AFVShootEffect", [this](float dt) { AFVShootEffect(dt); }, 0.3f);
    schedule(
        "AFVShoot", [this](float dt) { AFVShoot(dt); }, 0.1f);
}

void LSGameViewLayer::AFVShoot(float) {
    afvShotCount += 1;
    if (afvShotCount >= 20) {
        unschedule("AFVShootEffect");
        unschedule("AFVShoot");
    }
    if (isHidden || life == 0) return;
    setLife(life - 2);
    if (life == 0) {
        playEffect("player_killed.mp3");
        gameOver(nullptr);
    }
}

void LSGameViewLayer::AFVShootEffect(float) {
    if (!isHidden && life > 0) playEffect("player_injured.mp3");
}

void LSGameViewLayer::AFVDisappear(engine::Node* vehicle) {
    vehicle->removeAllChildren(true);
    vehicle->removeFromParentAndCleanup(true);
    if (vehicle == afvSprite) afvSprite = nullptr;
}

// ---------------------------------------------------------------------------
// end of the level, pause and resume

void LSGameViewLayer::timeOverAnimation() {
    // Red on a red brick wall would vanish without the figures' dark rim.
    engine::Label* label = hudLabel("Time's Up", 100);
    if (!label) {
        gameOver1(nullptr);
        return;
    }
    label->setColor({255, 0, 0});
    label->setPosition(400, 240);
    label->setScale(0.05f);
    addChild(label, 4);
    label->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(2.0, 1.0f), engine::RotateBy::create(2.0, 720)}),
        engine::DelayTime::create(2.0),
        engine::CallFuncN::create([this](engine::Node* n) { gameOver1(n); }),
    }));
}

void LSGameViewLayer::gameOver(engine::Ref*) {
    engine::Node* picture = addPicture("LSGetHurt.png", {400, 240}, 4);
    picture->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0), engine::CallFuncN::create([this](engine::Node* n) { gameOver1(n); })}));
}

void LSGameViewLayer::gameOver1(engine::Node*) {
    playEffect("game_over.mp3");
    setTouchEnabled(false);
    // The ended battle must not open the pause menu, whose continue would
    // switch the battle's input back on under the result screen.
    setKeypadEnabled(false);
    RevursivelyStopAllChildren(this);
    if (LSFailure* failure = LSFailure::create()) {
        addChild(failure, 4);
        failure->showBalance(headshotCount, level);
    }
}

void LSGameViewLayer::missionSuccess(engine::Ref*) {
    playEffect("level_up.mp3");
    engine::Node* picture = addPicture("LSGameVictoryScene.png", {400, 240}, 4);
    picture->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0), engine::CallFuncN::create([this](engine::Node* n) { missionSuccess1(n); })}));
    if (engine::Sprite* rescued = addFrameSprite("LSHostageRescued0.png", this, 4)) {
        rescued->setPosition(400, 240);
        rescued->runAction(engine::Animate::create(numberedAnimation("LSHostageRescued%d.png", {0, 1, 2, 3}, 0.5f)));
    }
}

void LSGameViewLayer::missionSuccess1(engine::Node*) {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    RevursivelyStopAllChildren(this);
    // The unlock and the victory screen's award land together.
    const DBHandler::Transaction unlockAndAward;
    const int highest = SaveGame::highestLevel();
    if (highest == level) DBHandler::sharedDBHandler()->execute("update gameInfo set level=%d", highest + 1);
    if (LSVictory* victory = LSVictory::create()) {
        addChild(victory, 4);
        victory->showBalance(headshotCount, level);
    }
}

void LSGameViewLayer::gamePause() { RevursivelyPauseAllChildren(this); }

void LSGameViewLayer::onBackKey() {
    engine::log("Android- KeyBackClicked!");
    openPauseMenu();
}

void LSGameViewLayer::gameContinue() {
    RevursivelyResumeAllChildren(this);
    const int oldNumbers[] = {0, pistolNo, machineGunNo, awpNo};
    readChosenWeapons();
    // A gun newly chosen in the shop comes loaded, as at the start of a level;
    // the gun in hand keeps its magazine until it is put away.
    for (int slot : {kPistolSlot, kMachineGunSlot, kAwpSlot}) {
        const int number = chosenNumber(slot);
        if (number != oldNumbers[slot] && slot != weaponSlot) magazineOf(slot) = number ? fullMagazine(slot) : 0;
    }
    bulletNumUpdate(nullptr);
    if (isDoorsShown)
        for (std::size_t i = 0; i < rooms.size(); ++i)
            if (static_cast<int>(i) + 1 != currentDoor) rooms[i]->runInBackground();
}

void LSGameViewLayer::RevursivelyPauseAllChildren(engine::Node* node) { nodetree::pauseSubtree(node); }

void LSGameViewLayer::RevursivelyResumeAllChildren(engine::Node* node) { nodetree::resumeSubtree(node); }

void LSGameViewLayer::RevursivelyStopAllChildren(engine::Node* node) { nodetree::stopSubtree(node); }

void LSGameViewLayer::onEnter() {
    LayerColor::onEnter();
    LSAdHandler::callAndroidFunction(kStatusBattle);
}

void LSGameViewLayer::update(float) {
    const int number = weapon ? weapon->getWeaponNo() : 0;
    if (shootSpark && gunSprite && number != kGrenadeNo) shootSpark->setPosition(gunSprite->getPosition());
    if (gunFocus && gunSprite) {
        if (number == kGrenadeNo)
            gunSprite->setPositionX(gunFocus->getPositionX());
        else
            gunSprite->setPosition(gunFocus->getPosition());
    }
    auto blinkHint = [](engine::Sprite* hint, bool enemyBeyond, bool& blinking) {
        if (!hint) return;
        if (enemyBeyond && !blinking) {
            hint->runAction(engine::RepeatForever::create(engine::Blink::create(2.0, 1)));
            blinking = true;
        } else if (!enemyBeyond && blinking) {
            hint->stopAllActions();
            hint->setVisible(false);
            blinking = false;
        }
    };
    blinkHint(leftHint, mapLayer->hasNpcAtLeftSide(), isLeftHintBlinking);
    blinkHint(rightHint, mapLayer->hasNpcAtRightSide(), isRightHintBlinking);
}

// ---- the tree dump

namespace {

void nameNode(engine::Node* node, const char* role) {
    if (node) node->setRole(role);
}

}  // namespace

// The HUD and the battle's state as a player reads them off the screen, so a
// script or a test sees what the picture shows. Names are given here, before
// the dump describes the children, so nodes made later are named too.
void LSGameViewLayer::describeState(engine::NodeState& state) const {
    engine::LayerColor::describeState(state);
    const std::pair<engine::Node*, const char*> named[] = {
        {hideButton, "hideButton"},
        {shootButton, "shootButton"},
        {loadBulletButton, "loadBulletButton"},
        {switchWeaponButton, "switchWeaponButton"},
        {menuButton, "menuButton"},
        {weaponIcon, "weaponIcon"},
        {bulletLabel, "bulletLabel"},
        {lifeBarBack, "lifeBarBack"},
        {lifeBar, "lifeBar"},
        {timeLabel, "timeLabel"},
        {npcNumLabel, "npcNumLabel"},
        {moneyLabel, "moneyLabel"},
        {leftHint, "leftHint"},
        {rightHint, "rightHint"},
        {gunFocus, "gunFocus"},
        {awpMask, "awpMask"},
        {gunSprite, "gunSprite"},
        {shootSpark, "shootSpark"},
        {wall, "wall"},
        {reloadTimer, "reloadTimer"},
        {afvSprite, "afvSprite"},
        {mapLayer, "mapLayer"},
    };
    for (const auto& [node, role] : named) nameNode(node, role);
    if (mapLayer) {
        const auto& doors = mapLayer->getDoors();
        for (std::size_t i = 0; i < doors.size() && i < 3; ++i) {
            if (!doors[i]) continue;
            doors[i]->setRole("door");
            doors[i]->noteState("door", static_cast<int>(i) + 1);
            if (!rooms.empty()) doors[i]->noteState("kind", doorKinds[i]);  // the rooms exist once shown
        }
    }
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (!rooms[i]) continue;
        rooms[i]->setRole("room");
        rooms[i]->noteState("door", static_cast<int>(i) + 1);
    }
    state.set("life", life);
    state.set("weaponSlot", weaponSlot);
    state.set("weaponNo", weapon ? weapon->getWeaponNo() : 0);
    state.set("magazine", weapon ? weapon->getBulletNum() : 0);
    state.set("coolDown", weapon != nullptr && !weapon->getCanShoot());
    state.set("pistolNo", pistolNo);
    state.set("machineGunNo", machineGunNo);
    state.set("awpNo", awpNo);
    state.set("shooting", isShooting);
    state.set("reloading", isReloading);
    state.set("hidden", isHidden);
    state.set("hideReady", isHideReady);
    state.set("enemiesLeft", enemiesLeft);
    state.set("timeLeft", timeLeft);
    state.set("headshots", headshotCount);
    state.set("doorsShown", isDoorsShown);
    state.set("currentDoor", currentDoor);
}
