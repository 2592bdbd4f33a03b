#include "LSAdytum.h"

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClockText.h"
#include "LSAdHandler.h"
#include "LSGameNPC.h"
#include "LSGameViewLayer.h"
#include "LSParticleBomb.h"
#include "NodeTree.h"
#include "SaveGame.h"
#include "ScreenKit.h"
#include "tables/LevelTables.h"

namespace {

constexpr float kHeadZoneShare = 0.2747253f;
constexpr float kNoticeSide = 175.0f;
constexpr float kHearingSide = 250.0f;
constexpr float kBlastSide = 150.0f;
constexpr int kMoneyPerKill = 30;
constexpr float kCountdownInterval = 1.0f;
constexpr int kGrenadeWeaponNo = 11;
const char* const kCountdownKey = "timeUpdate";
// Heard when a room enemy notices the crosshair: he fires a few seconds later.
const char* const kNoticedSound = "bandit_noticed.mp3";

struct BanditLook {
    const char* frame;
    int npcType;
};
// Room enemy kinds 1 and 2; the guard (kind 3) is placed beside the hostage.
constexpr BanditLook kBanditLooks[] = {{"LSAdytumBandit1.png", LSGameNPC::kBandit},
                                       {"LSAdytumBanditAnim5.png", LSGameNPC::kBanditSecondLook}};
constexpr const char* kGuardFrame = "LSAdytumBanditAnim3.png";
constexpr int kGuardKind = 3;

// Death frames by death kind (the room enemy kind plus one).
const std::vector<std::string>* deathFrames(int deathKind) {
    static const std::vector<std::string> kinds[] = {
        {"LSNpcDied31.png", "LSNpcDied32.png", "LSNpcDied33.png", "LSNpcDied34.png"},
        {"LSNpcDied41.png", "LSNpcDied42.png", "LSNpcDied43.png"},
        {"LSNpcDied51.png", "LSNpcDied52.png", "LSNpcDied53.png"},
    };
    if (deathKind < 2 || deathKind > 4) return nullptr;
    return &kinds[deathKind - 2];
}

using screen::winSize;

engine::Rect squareAround(engine::Vec2 centre, float side) {
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

void post(const char* name) { engine::NotificationCenter::instance().postNotification(name); }

// An animation played on a sprite only when at least one of its frames exists,
// so a missing picture never leaves an empty animation looping.
engine::Animate* animateOrNull(const std::vector<std::string>& frames, float delay) {
    engine::Animation* animation = engine::Animation::createWithFrameNames(frames, delay);
    if (!animation || animation->getFrames().empty()) return nullptr;
    return engine::Animate::create(animation);
}

// The level's row of the room tables; a level outside 1..20 reads the nearest row.
int levelRow() { return std::clamp(LSGameViewLayer::getLevel(), 1, 20) - 1; }

}  // namespace

bool hasShootTheHead(const engine::Rect& rect, engine::Vec2 point) {
    const float headHeight = rect.size.height * kHeadZoneShare;
    const engine::Rect head(rect.getMinX(), rect.getMaxY() - headHeight, rect.size.width, headHeight);
    return head.containsPoint(point);
}

LSAdytum* LSAdytum::create() { return engine::create<LSAdytum>(); }

LSAdytum::LSAdytum() { setName("LSAdytum"); }

// The countdown goes with the node's own schedules; npcs and touchPoints are
// released with the members.
LSAdytum::~LSAdytum() = default;

bool LSAdytum::init() {
    if (!initWithColor({0, 0, 0, 255})) return false;
    isClockTicking = false;
    isTimerRunning = false;
    hostage = nullptr;
    touchPoints.clear();
    npcs.clear();

    const engine::Size win = winSize();
    gunFocus = screen::addSprite(this, screen::imageSprite("LSAdytumGunFocus.png"), {win.width / 2, win.height / 2}, 1);
    backButton = screen::frameSprite("LSBack.png");
    const engine::Size backSize = backButton->getContentSize();
    screen::addSprite(this, backButton, {backSize.width / 2, backSize.height / 2}, 1);
    setTouchEnabled(true);
    return true;
}

void LSAdytum::onEnter() {
    LayerColor::onEnter();
    LSAdHandler::callAndroidFunction(kStatusRoom);
}

// ---- filling --------------------------------------------------------------

void LSAdytum::show(int roomMode) {
    mode = roomMode;
    const int enemies = npcNum[levelRow()];
    switch (mode) {
        case kBombRoom:
            fillBombRoom();
            break;
        case kBanditRoom:
            fillBanditRoom(enemies);
            checkNpc(gunFocus->getPosition());
            break;
        case kHostageRoom:
            fillHostageRoom(enemies);
            checkNpc(gunFocus->getPosition());
            break;
        default:
            break;
    }
}

void LSAdytum::fillBanditRoom(int bandits) {
    const float y = winSize().height / 2;
    for (int i = 0; i < bandits; ++i) {
        const long look = lrand48() % 2;
        const BanditLook& bandit = kBanditLooks[look];
        LSGameNPC* npc =
            LSGameNPC::createWithSpriteFrame(engine::SpriteFrameCache::instance().spriteFrameByName(bandit.frame));
        const long r = lrand48();
        if (!npc) continue;
        npc->setAdytumNPCType(static_cast<int>(look) + 1);
        npc->setPosition(static_cast<float>(r % 700 + 50), y);
        addChild(npc, 0);
        npc->setNPCType(bandit.npcType);
        npcs.push_back(npc);
    }
}

void LSAdytum::fillHostageRoom(int enemies) {
    fillBanditRoom(enemies - 1);

    hostage = screen::frameSprite("LSAdytumHostage.png");
    const engine::Size hostageSize = hostage->getContentSize();
    const long r = lrand48();
    screen::addSprite(this, hostage, {static_cast<float>(r % 600 + 50), winSize().height / 2 - hostageSize.height / 4});
    if (engine::Animate* breathing =
            animateOrNull({"LSAdytumHostage.png", "LSAdytumHostage1.png", "LSAdytumHostage2.png"}, 0.05f))
        hostage->runAction(engine::RepeatForever::create(breathing));

    LSGameNPC* guard =
        LSGameNPC::createWithSpriteFrame(engine::SpriteFrameCache::instance().spriteFrameByName(kGuardFrame));
    if (!guard) return;
    const engine::Vec2 h = hostage->getPosition();
    guard->setPosition(h.x + hostageSize.width / 2 + guard->getContentSize().width / 2, h.y);
    addChild(guard, 0);
    guard->setNPCType(LSGameNPC::kGuard);
    guard->setAdytumNPCType(kGuardKind);
    npcs.push_back(guard);
}

void LSAdytum::fillBombRoom() {
    secondsLeft = static_cast<int>(bombExplosionTime[levelRow()]);
    bomb = screen::frameSprite("LSAdytumBomb.png");
    const engine::Size win = winSize();
    const float x = lrand48() % 2 == 0 ? win.width / 2 - 200 : win.width / 2 + 200;
    screen::addSprite(this, bomb, {x, win.height / 2});

    timeLabel = engine::Label::create("", "Arial", 25);
    if (timeLabel) {
        timeLabel->setAnchorPoint({0, 0.5f});
        timeLabel->setPosition(x - 28, win.height / 2 + 5);
        addChild(timeLabel);
    }
    updateTimeLabel();
}

// ---- opening and closing ----------------------------------------------------

void LSAdytum::comeToShow() {
    if (mode == kBombRoom) {
        if (!isTimerRunning) {
            schedule(
                kCountdownKey, [this](float dt) { timeUpdate(dt); }, kCountdownInterval);
            isTimerRunning = true;
        }
    } else if (hasEnemies(mode)) {
        RevursivelyResumeAllChildren(this);
        // Enemies that saw the crosshair before the room closed fire on.
        if (watchers() > 0) screen::playEffect(kNoticedSound);
    }
    setVisible(true);
    setTouchEnabled(true);
}

void LSAdytum::runInBackground() {
    if (hasEnemies(mode)) RevursivelyPauseAllChildren(this);
    setVisible(false);
    setTouchEnabled(false);
    // A closed room hears nothing more of the fingers it was tracking, not
    // even their lifting: forget them, so none of them jumps the crosshair
    // when the room opens again.
    touchPoints.clear();
    moveDeltaX = moveDeltaY = 0;
}

// ---- touches -------------------------------------------------------------------

void LSAdytum::onTouchesBegan(const engine::TouchList& touches) {
    for (engine::Touch* touch : touches) {
        const engine::Vec2 location = touch->getLocation();
        if (screen::hits(backButton, location)) {
            closeByBackButton(touch);
            return;
        }
        trackTouch(touch->getID(), location);
    }
}

void LSAdytum::closeByBackButton(engine::Touch* touch) {
    if (switches::effectsOn()) engine::AudioEngine::instance().stopEffect(clockTickSoundId);
    isClockTicking = false;
    LSGameViewLayer::sharedLSGameViewLayer()->doorClosed(touch);
    runInBackground();
}

void LSAdytum::trackTouch(int touchId, engine::Vec2 location) {
    if (touchId < 0 || touchId >= kTrackedTouchIds) {
        engine::log("LSAdytum: touch id %d has no clock slot; the finger does not aim", touchId);
        return;
    }
    touchPoints[touchId] = engine::make<TouchPoint>(location.x, location.y);
    lastMoveClock[touchId] = engine::Clock::processorMicros();
}

void LSAdytum::onTouchesMoved(const engine::TouchList& touches) {
    for (engine::Touch* touch : touches) {
        const auto tracked = touchPoints.find(touch->getID());
        if (tracked == touchPoints.end()) continue;
        const engine::RefPtr<TouchPoint> finger = tracked->second;
        aimWith(touch->getID(), *finger, touch->getLocation());
        return;
    }
}

// The crosshair moves by the finger's displacement, scaled up for quick drags.
void LSAdytum::aimWith(int touchId, TouchPoint& finger, engine::Vec2 location) {
    const std::int64_t now = engine::Clock::processorMicros();
    double dt = static_cast<double>(now - lastMoveClock[touchId]) / 1000000.0;
    lastMoveClock[touchId] = now;
    engine::log("%lf", dt);

    moveDeltaX = location.x - finger.getX();
    moveDeltaY = location.y - finger.getY();
    if (dt < 0.0005) dt = 0.0005;
    const double gain = 0.005 / dt + 2.0;
    moveDeltaX = static_cast<float>(moveDeltaX * gain);
    moveDeltaY = static_cast<float>(moveDeltaY * gain);
    finger.setX(location.x);
    finger.setY(location.y);

    if (moveDeltaX == 0 && moveDeltaY == 0) return;
    const engine::Size win = winSize();
    engine::Vec2 aim = gunFocus->getPosition() + engine::Vec2(moveDeltaX, moveDeltaY);
    aim.x = std::clamp(aim.x, 0.0f, win.width);
    aim.y = std::clamp(aim.y, 0.0f, win.height);
    gunFocus->setPosition(aim);
    if (mode == kBombRoom) {
        checkBomb(aim);
    } else if (hasEnemies(mode)) {
        const std::size_t watchedBefore = watchers();
        checkNpc(aim);
        if (watchers() > watchedBefore) screen::playEffect(kNoticedSound);
    }
}

std::size_t LSAdytum::watchers() const {
    return static_cast<std::size_t>(
        std::count_if(npcs.begin(), npcs.end(), [](const auto& npc) { return npc->getIsSeeking(); }));
}

void LSAdytum::onTouchesEnded(const engine::TouchList& touches) { forgetTouches(touches); }

// A cancelled finger is gone as surely as a lifted one.
void LSAdytum::onTouchesCancelled(const engine::TouchList& touches) { forgetTouches(touches); }

void LSAdytum::forgetTouches(const engine::TouchList& touches) {
    moveDeltaX = moveDeltaY = 0;
    for (engine::Touch* touch : touches) touchPoints.erase(touch->getID());
}

// ---- the crosshair's neighbourhood -----------------------------------------------

void LSAdytum::checkNpc(engine::Vec2 p) {
    const engine::Rect notice = squareAround(p, kNoticeSide);
    for (std::size_t i = npcs.size(); i-- > 0;)
        if (npcs[i]->boundingBox().intersectsRect(notice)) npcs[i]->adytumNpcStartSeek();
}

void LSAdytum::checkBomb(engine::Vec2 p) {
    const engine::Rect hearing = squareAround(p, kHearingSide);
    if (!bomb) return;
    const bool nearBomb = bomb->boundingBox().intersectsRect(hearing);
    if (isClockTicking && !nearBomb) {
        if (switches::effectsOn()) engine::AudioEngine::instance().stopEffect(clockTickSoundId);
        isClockTicking = false;
    }
    if (!isClockTicking && nearBomb && switches::effectsOn()) {
        isClockTicking = true;
        clockTickSoundId = engine::AudioEngine::instance().playEffect("clockTick.mp3", false);
    }
}

// ---- the bomb's countdown ----------------------------------------------------------

void LSAdytum::timeUpdate(float) {
    --secondsLeft;
    updateTimeLabel();
    if (secondsLeft <= 0) endCountdown();
}

void LSAdytum::endCountdown() {
    setTouchEnabled(false);
    if (bomb) removeChild(bomb);
    if (timeLabel) removeChild(timeLabel);
    bomb = nullptr;
    timeLabel = nullptr;
    unschedule(kCountdownKey);
    if (!isVisible()) return;
    post("AdytumExplosion");
    if (switches::effectsOn()) {
        engine::AudioEngine::instance().playEffect("time_boom.mp3", false);
        engine::AudioEngine::instance().stopEffect(clockTickSoundId);
    }
}

void LSAdytum::updateTimeLabel() {
    if (timeLabel) timeLabel->setString(clockText(secondsLeft));
}

// ---- shots ---------------------------------------------------------------------------

void LSAdytum::playerShoot(int weaponNo) {
    const engine::Vec2 p = gunFocus->getPosition();
    if (weaponNo == kGrenadeWeaponNo) {
        throwGrenade(p);
        return;
    }
    if (hostage && hostage->boundingBox().containsPoint(p)) {
        hostageDied();
        return;
    }
    for (std::size_t i = npcs.size(); i-- > 0;) {
        // Read before the kill: the enemy is freed when it leaves the room.
        const engine::Rect box = npcs[i]->boundingBox();
        if (!box.containsPoint(p)) continue;
        killEnemy(i);
        if (hasShootTheHead(box, p)) LSGameViewLayer::sharedLSGameViewLayer()->shootHeadNumIncreased();
        return;
    }
}

void LSAdytum::killEnemy(std::size_t index) {
    const engine::RefPtr<LSGameNPC> enemy = npcs[index];
    updateMoney();
    npcDied(enemy->getAdytumNPCType() + 1, enemy->getPosition());
    removeChild(enemy.get());
    npcs.erase(index);
    if (npcs.empty() && mode == kHostageRoom) post("MissionSuccess");
}

void LSAdytum::throwGrenade(engine::Vec2 p) {
    engine::Sprite* grenade = screen::addSprite(this, screen::frameSprite("LSGrenade.png"), {p.x - 125, p.y - 125});
    auto* flight = engine::Spawn::create({
        engine::Sequence::create({
            engine::MoveBy::create(0.5, {125, 125}),
            engine::Spawn::create({engine::MoveBy::create(0.5, {0, -150}), engine::ScaleTo::create(0.5, 0.2f)}),
        }),
        engine::RotateBy::create(1.0, 960),
    });
    grenade->runAction(engine::Sequence::create(
        {flight, engine::CallFuncN::create([this](engine::Node* node) { grenadeExplosion(node); })}));
}

void LSAdytum::grenadeExplosion(engine::Node* grenade) {
    screen::playEffect("Grenade.mp3");
    switches::vibrate(kStatusBlastVibration);

    const engine::Vec2 q = grenade->getPosition();
    if (LSParticleBomb* burst = LSParticleBomb::create()) {
        addChild(burst);
        burst->tuneBurst(1.0f, 100, 1000);
        burst->setPosition(q);
    }
    grenade->removeFromParent();

    engine::Rect blast = squareAround(q, kBlastSide);
    const float halfHeight = winSize().height / 2;
    if (blast.getMaxY() > halfHeight) blast.size.height = halfHeight - blast.origin.y;

    if (hostage && hostage->boundingBox().intersectsRect(blast)) {
        hostageDied();
        return;
    }
    for (std::size_t i = npcs.size(); i-- > 0;) {
        if (!npcs[i]->boundingBox().intersectsRect(blast)) continue;
        killEnemy(i);
        return;
    }
}

void LSAdytum::hostageDied() {
    engine::Sprite* picture = screen::addSprite(this, screen::imageSprite("LSHostageDiedScene.png"), {400, 240}, 4);
    picture->runAction(engine::Sequence::create({
        engine::DelayTime::create(3.0),
        engine::CallFuncN::create([this](engine::Node* node) { hostageDiedCallback(node); }),
    }));
}

void LSAdytum::hostageDiedCallback(engine::Node*) { post("GameOver"); }

void LSAdytum::npcDied(int deathKind, engine::Vec2 point) {
    const std::vector<std::string>* frames = deathFrames(deathKind);
    if (!frames) return;
    engine::Sprite* body = engine::Sprite::createWithSpriteFrameName(frames->front());
    if (!body) return;
    screen::addSprite(this, body, point);
    if (engine::Animate* dying = animateOrNull(*frames, 0.2f)) body->runAction(dying);
}

void LSAdytum::updateMoney() {
    SaveGame::addMoney(kMoneyPerKill);
    LSGameViewLayer::sharedLSGameViewLayer()->updateMoneyLabel();
}

// ---- pausing the room's subtree ----------------------------------------------------

void LSAdytum::RevursivelyPauseAllChildren(engine::Node* node) { nodetree::pauseSubtree(node); }

void LSAdytum::RevursivelyResumeAllChildren(engine::Node* node) { nodetree::resumeSubtree(node); }

// The dump's view: the room's kind (1 bomb, 2 bandits, 3 hostage), whether it
// is open, the bomb's seconds; its own nodes by their member names.
void LSAdytum::describeState(engine::NodeState& state) const {
    engine::LayerColor::describeState(state);
    const std::pair<engine::Node*, const char*> named[] = {
        {gunFocus, "gunFocus"}, {backButton, "backButton"}, {hostage, "hostage"},
        {bomb, "bomb"},         {timeLabel, "timeLabel"},
    };
    for (const auto& [node, role] : named)
        if (node) node->setRole(role);
    state.set("kind", mode);
    state.set("open", isVisible());
    if (mode == kBombRoom) state.set("secondsLeft", secondsLeft);
}
