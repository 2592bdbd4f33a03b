/*
 * Runs an enemy through timers and action sequences. setNPCType or adytumNpcStartSeek sets up a
 * repeating seekTarget, which fires at once for room enemies and rolls the dice for those on the
 * battlefield. shoot changes the picture and adds a spark whose delayed sequence plays the sound
 * and ends in shootOver, which reports to the battle layer and puts the enemy back to its routine.
 * Level and vigilance are static, so all enemies share them. Patrols need their centre and range,
 * and window enemies their two positions, before these routines start.
 */
#include "LSGameNPC.h"

#include <stdlib.h>

#include "LSGameViewLayer.h"
#include "Switches.h"
#include "tables/LevelTables.h"

// Counted from 1, since the tables are read at level - 1; a value of 0 would read before their
// start.
int LSGameNPC::level = 1;
bool LSGameNPC::isVigilant = false;

namespace {

// Added once per seek up to the cap: about 30 seeks, or three minutes at one seek every 6 seconds.
constexpr double kAggressionStep = 0.0066666666666666666;
constexpr double kAggressionCap = 0.2;
constexpr float kWalkSpeed = 40.0f;

engine::Animation* framesAnimation(const std::vector<std::string>& names, float delay) {
    return engine::Animation::createWithFrameNames(names, delay);
}

}  // namespace

LSGameNPC* LSGameNPC::create(const char* file) {
    return engine::createWith<LSGameNPC>([file](LSGameNPC& npc) { return npc.initWithFile(file); });
}

LSGameNPC* LSGameNPC::createWithSpriteFrame(engine::SpriteFrame* frame) {
    return engine::createWith<LSGameNPC>([frame](LSGameNPC& npc) { return npc.initWithSpriteFrame(frame); });
}

LSGameNPC::LSGameNPC() {
    setName("LSGameNPC");
    // The flag is shared, so constructing an enemy ends the alert for all of them; raise it after
    // the enemies are made.
    isVigilant = false;
    // Must be drawn before buildAnimations, which picks the second aiming frame by it.
    shootType = static_cast<int>(lrand48() % 2);
    buildAnimations();
}

// The node forgets its seek timers when it goes; the animations are released
// with their members.
LSGameNPC::~LSGameNPC() = default;

bool LSGameNPC::initWithFile(const char* file) {
    if (!file) {
        engine::messageBox("LSGameNPC: no image file given", "Assert error");
        return false;
    }
    return Sprite::initWithFile(file);
}

bool LSGameNPC::initWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) {
        engine::messageBox("LSGameNPC: no sprite frame given", "Assert error");
        return false;
    }
    return Sprite::initWithSpriteFrame(frame);
}

void LSGameNPC::buildAnimations() {
    std::vector<std::string> right, left;
    // Eight frames at 0.15 seconds make a walking cycle of 1.2 seconds.
    for (int i = 1; i <= 8; ++i) {
        right.push_back(engine::stringf("LSNpcAnim1%d.png", i));
        left.push_back(engine::stringf("LSNpcAnim0%d.png", i));
    }
    walkRightAnimation = framesAnimation(right, 0.15f);
    walkLeftAnimation = framesAnimation(left, 0.15f);
    standAnimation = framesAnimation({"LSNpcAnim09.png"}, 0.5f);
    aimAnimation = framesAnimation({"LSNpcAnim09.png", shootType == 0 ? "LSNpcAnim10.png" : "LSNpcAnim19.png"}, 0.5f);
}

void LSGameNPC::setNPCType(int type) {
    npcType = type;
    if (type == kPatrol || type == kWindow) {
        // A random wait of 0 to 5 whole seconds keeps enemies created together from seeking in
        // step.
        const float firstDelay = static_cast<float>(lrand48() % 6);
        schedule(
            "startSeekTarget", [this](float dt) { startSeekTarget(dt); }, firstDelay);
    } else if (type == kBandit) {
        // Only the idle loop starts here; a room enemy begins to fire when adytumNpcStartSeek is
        // called.
        runAction(engine::RepeatForever::create(
            engine::Animate::create(framesAnimation({"LSAdytumBanditAnim1.png", "LSAdytumBanditAnim2.png"}, 0.5f))));
    }
}

// Runs once: it installs the 6-second timer and removes its own. With a first delay of 3 seconds,
// the first seek comes about 9 seconds after setNPCType.
void LSGameNPC::startSeekTarget(float) {
    schedule(
        "seekTarget", [this](float dt) { seekTarget(dt); }, 6.0f);
    unschedule("startSeekTarget");
}

void LSGameNPC::adytumNpcStartSeek() {
    // Nothing clears isSeeking again, so repeated calls neither restart the timer nor change its
    // interval.
    if (isSeeking) return;
    schedule(
        "seekTarget", [this](float dt) { seekTarget(dt); }, adytumNpcShootRatio[level - 1]);
    isSeeking = true;
}

void LSGameNPC::seekTarget(float) {
    // These two types fire on every tick, so their rate depends on the timer interval alone.
    if (npcType == kBandit || npcType == kGuard) {
        shoot();
        return;
    }
    if (static_cast<double>(aggression) < kAggressionCap) {
        aggression = static_cast<float>(aggression + kAggressionStep);
        if (aggression > kAggressionCap) aggression = static_cast<float>(kAggressionCap);
    }
    // For example, aggression 0.1 after 15 seeks, a table value of 0.1 and an alert add up to 0.4,
    // so about 40 rolls in 100 fire.
    shootRatio = static_cast<float>(aggression + level_shoot_ratio[level - 1] + (isVigilant ? 0.2 : 0.0));
    const long roll = lrand48() % 100;
    const bool fires = static_cast<double>(roll) / 100.0 < shootRatio;
    if (fires) {
        shoot();
        // Runs even if shoot gave up because the enemy is off screen, so the enemy still pops out.
        if (npcType == kWindow) startHide(kFiringLook);
    } else if (npcType == kWindow) {
        startHide(kShortLook);
    }
}

void LSGameNPC::shoot() {
    const engine::Size win = engine::Director::instance().getWinSize();
    // The position is relative to the parent, so the parent's offset is added: an enemy at x 900
    // on a layer scrolled to -600 is at 300 on the screen. Enemies outside the window do not fire.
    const engine::Vec2 onScreen = getPosition() + (getParent() ? getParent()->getPosition() : engine::Vec2());
    if (!engine::Rect(0, 0, win.width, win.height).containsPoint(onScreen)) return;

    switch (npcType) {
        case kPatrol:
            stopAllActions();
            runAction(engine::Animate::create(aimAnimation.get()));
            break;
        case kWindow:
            // Actions are not stopped here, as seekTarget calls startHide next and that stops
            // them.
            setSpriteFrame("NPC21.png");
            break;
        case kBandit:
            stopAllActions();
            setSpriteFrame("LSAdytumBandit2.png");
            break;
        case kGuard:
            stopAllActions();
            setSpriteFrame("LSAdytumBanditAnim4.png");
            break;
        case kBanditSecondLook:
            stopAllActions();
            setSpriteFrame("LSAdytumBanditAnim6.png");
            break;
        default:
            break;
    }

    // Read after the picture change, which can alter the size; the spark is placed in the enemy's
    // own coordinates.
    const float w = getContentSize().width;
    engine::Vec2 sparkPos;
    switch (npcType) {
        case kPatrol:
            sparkPos = {w / 2 - 5, 68};
            break;
        case kWindow:
            sparkPos = {w / 2, 79};
            break;
        case kBandit:
            sparkPos = {81, 65};
            break;
        case kGuard:
            sparkPos = {63, 95};
            break;
        case kBanditSecondLook:
            sparkPos = {24, 46};
            break;
        default:
            break;
    }
    // Without its picture the flash is an empty sprite, so the shot still lands.
    engine::Sprite* spark = engine::Sprite::createWithSpriteFrameName("LSSpark.png");
    if (!spark) spark = engine::create<engine::Sprite>();
    spark->setPosition(sparkPos);
    addChild(spark);
    // The flash stays hidden for 2 seconds, appears with the sound, and the shot is reported at 3
    // seconds. The sequence runs on the spark, so stopping the enemy's actions does not cancel the
    // shot, whereas removing the enemy takes the spark along.
    spark->runAction(engine::Sequence::create({
        engine::Hide::create(),
        engine::DelayTime::create(2.0),
        engine::Show::create(),
        engine::CallFunc::create([this] { patrolNpcShoot(); }),
        engine::DelayTime::create(1.0),
        engine::CallFuncN::create([this](engine::Node* n) { shootOver(n); }),
    }));
}

// Called for every type that fires, not just patrols.
void LSGameNPC::patrolNpcShoot() {
    if (switches::effectsOn()) engine::AudioEngine::instance().playEffect("enemy_fire.mp3");
}

void LSGameNPC::shootOver(engine::Node* spark) {
    LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
    // Room enemies report without a position, and guards return to the same picture as bandits.
    if (npcType == kBandit || npcType == kGuard || npcType == kBanditSecondLook) {
        spark->removeFromParentAndCleanup(true);
        setSpriteFrame("LSAdytumBandit1.png");
        battle->adytumNpcShoot();
        return;
    }
    battle->npcShoot1(getPosition());
    spark->removeFromParentAndCleanup(true);
    if (npcType == kPatrol)
        startPatrol();
    else if (npcType == kWindow)
        setSpriteFrame("NPC2.png");
}

void LSGameNPC::startPatrol() {
    if (lrand48() % 2 == 1)
        patrolLeftSide();
    else
        patrolRightSide();
}

void LSGameNPC::patrolLeftSide() {
    stopAllActions();
    const engine::Vec2 target(centerPos.x - range / 2, centerPos.y);
    // Time is taken from the present distance, so the speed stays at 40 wherever the walk begins:
    // with centre 300 and range 200 the target is 200, and from 260 it takes 1.5 seconds. The
    // enemy must not already be beyond the target, or the time is negative.
    const auto seconds = static_cast<float>((static_cast<double>(getPositionX()) - target.x) / kWalkSpeed);
    walkTo(target, seconds, walkLeftAnimation.get(), [this] { patrolLeftSideDown(); });
}

void LSGameNPC::patrolRightSide() {
    stopAllActions();
    const engine::Vec2 target(centerPos.x + range / 2, centerPos.y);
    const auto seconds = static_cast<float>((static_cast<double>(target.x) - getPositionX()) / kWalkSpeed);
    walkTo(target, seconds, walkRightAnimation.get(), [this] { patrolRightSideDown(); });
}

void LSGameNPC::patrolLeftSideDown() {
    standThenWalk([this] { patrolRightSide(); });
}

void LSGameNPC::patrolRightSideDown() {
    standThenWalk([this] { patrolLeftSide(); });
}

void LSGameNPC::walkTo(engine::Vec2 target, float seconds, engine::Animation* walk, std::function<void()> arrived) {
    runAction(engine::Sequence::create({
        engine::MoveTo::create(seconds, target),
        engine::CallFunc::create(std::move(arrived)),
    }));
    // Endless and separate from the move, so it goes on until standThenWalk stops all actions on
    // arrival.
    runAction(engine::RepeatForever::create(engine::Animate::create(walk)));
}

// A pause of 1 to 5 whole seconds at the end of a beat, drawn afresh each time.
void LSGameNPC::standThenWalk(std::function<void()> walkBack) {
    stopAllActions();
    runAction(engine::Animate::create(standAnimation.get()));
    const auto pause = static_cast<float>(lrand48() % 5 + 1);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(pause),
        engine::CallFunc::create(std::move(walkBack)),
    }));
}

void LSGameNPC::startHide(int mode) {
    stopAllActions();
    if (mode != kShortLook && mode != kFiringLook) return;
    // A short look lasts 2 seconds in all. A firing look lasts 5: the enemy is still out when its
    // shot lands at 3 seconds, and back in cover before the next seek at 6.
    runAction(engine::Sequence::create({
        engine::MoveTo::create(0.5, displayPos),
        engine::DelayTime::create(mode == kShortLook ? 1.0 : 4.0),
        engine::MoveTo::create(0.5, hidePos),
    }));
}

void LSGameNPC::isAimed(float) { shoot(); }

void LSGameNPC::isAimedInRoom(float) { shoot(); }

void LSGameNPC::initPortait(int type, bool portrait) {
    // Sets the type without starting the timers or animation that setNPCType would start.
    npcType = type;
    isPortrait = portrait;
    if (!portrait) setScale(0.5f);
}

// The dump's view: the enemy's type (0 patrol, 1 window, 2..4 room enemies),
// whether the hit test treats it as far, and
// for a window enemy whether it stands out of its cover.
void LSGameNPC::describeState(engine::NodeState& state) const {
    engine::Sprite::describeState(state);
    state.set("type", npcType);
    state.set("far", getScale() < 1.0f);
    // An exact match, so an enemy still sliding in or out does not count as out.
    if (npcType == 1) state.set("out", getPosition() == displayPos);
}
