/*
 * Drives a running battle by reading its live state and turning each decision into finger events.
 * The recorder applies every event or wait to the harness and appends the matching command line,
 * so the text and the played game stay in step. The player part asks the battle singleton for
 * enemies, doors and rooms, drags the crosshair with one finger and taps the buttons. The field
 * has to be cleared first, since the door search needs doors and rooms; that search leaves the
 * hostage room open for the room steps that follow.
 */
#include "LevelOneBot.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "LSAdytum.h"
#include "LSFailure.h"
#include "LSGameNPC.h"
#include "LSGameViewLayer.h"
#include "LSGameViewMapLayer.h"
#include "LSVictory.h"

namespace battletest {

namespace {

constexpr double kFramesPerSecond = 60;
// Both aiming handlers multiply a finger's move by 12 when it comes in the
// same frame as the previous event of that finger.
constexpr float kQuickGain = 12;
constexpr int kAimFinger = 1;

engine::Vec2 mid(const engine::Rect& r) { return {r.getMidX(), r.getMidY()}; }

bool onScreen(engine::Vec2 p) { return engine::Rect(0, 0, 800, 480).containsPoint(p); }

// Looks at direct children only; a class derived from T matches too.
template <class T>
bool hasChild(const engine::Node* parent) {
    for (const engine::Node* child : parent->getChildren())
        if (dynamic_cast<const T*>(child)) return true;
    return false;
}

// A point of the enemy's box that the hostage does not cover, in its head if asked.
engine::Vec2 pointOffTheHostage(const engine::Rect& enemy, const engine::Rect& hostage, bool head) {
    // Tries the wanted height first, and at each height the middle before the sides. For an enemy
    // box 50 wide starting at x 100 the tries are x 125, 105 and 145.
    for (const float fy : {head ? 0.95f : 0.4f, 0.6f, 0.2f, 0.95f})
        for (const float fx : {0.5f, 0.1f, 0.9f}) {
            const engine::Vec2 p(enemy.getMinX() + fx * enemy.size.width, enemy.getMinY() + fy * enemy.size.height);
            if (!hostage.containsPoint(p)) return p;
        }
    // The hostage covers all twelve points, so the shot goes to the centre regardless.
    return mid(enemy);
}

}  // namespace

// ---- recorder ------------------------------------------------------------------

engine::Vec2 Recorder::written(engine::Vec2 p, std::string& text) const {
    char buffer[64];
    // Nine significant digits are enough to tell any two floats apart. The point is then read back
    // from this text, so the live game gets what the script holds.
    std::snprintf(buffer, sizeof buffer, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    text = buffer;
    double x = 0, y = 0;
    std::sscanf(buffer, "%lf %lf", &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void Recorder::frames(long n) {
    // Keeps a "frames 0" line out of the script.
    if (n <= 0) return;
    h_.step(n);
    addFrames(n);
}

// Waits in a row make one command.
void Recorder::addFrames(long n) {
    const std::string prefix = "frames ";
    // Only the last line is a candidate, so a touch between two waits keeps them apart. "frames
    // 15" followed by 36 more becomes "frames 51".
    if (!lines_.empty() && lines_.back().rfind(prefix, 0) == 0)
        lines_.back() = prefix + std::to_string(std::stol(lines_.back().substr(prefix.size())) + n);
    else
        lines_.push_back(prefix + std::to_string(n));
}

// Rounds to whole frames: 0.25 s is 15 frames, 1.6 s is 96.
void Recorder::wait(double seconds) { frames(std::lround(seconds * kFramesPerSecond)); }

// The condition is tested before each step, so one that already holds costs no frame and writes no
// line. A script cannot test it, so the frames actually used are recorded as a plain wait.
bool Recorder::framesUntil(const std::function<bool()>& done, long maxFrames) {
    long n = 0;
    while (!done() && n < maxFrames) {
        h_.step(1);
        ++n;
    }
    if (n > 0) addFrames(n);
    return done();
}

void Recorder::tap(engine::Vec2 p) {
    std::string text;
    // The call to written() fills the text, so it has to come before the line is built.
    h_.tap(written(p, text));
    lines_.push_back("tap " + text);
}

void Recorder::down(int id, engine::Vec2 p) {
    std::string text;
    h_.down(id, written(p, text));
    lines_.push_back("down " + std::to_string(id) + " " + text);
}

void Recorder::move(int id, engine::Vec2 p) {
    std::string text;
    h_.move(id, written(p, text));
    lines_.push_back("move " + std::to_string(id) + " " + text);
}

void Recorder::up(int id, engine::Vec2 p) {
    std::string text;
    h_.up(id, written(p, text));
    lines_.push_back("up " + std::to_string(id) + " " + text);
}

std::string Recorder::script() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

// ---- the player ------------------------------------------------------------------

LSGameViewLayer* LevelOneBot::battle() const { return LSGameViewLayer::sharedLSGameViewLayer(); }

engine::Vec2 LevelOneBot::centreOf(const engine::Node* button) { return mid(button->boundingBox()); }

// A place for the aiming finger that is neither a HUD button nor a door.
engine::Vec2 LevelOneBot::freeSpotForAFinger() const {
    LSGameViewLayer* b = battle();
    const engine::Node* buttons[] = {b->getHideButton(), b->getShootButton(), b->getLoadBulletButton(),
                                     b->getSwitchWeaponButton(), b->getMenuButton()};
    for (const engine::Vec2 spot : {engine::Vec2(400, 300), engine::Vec2(250, 200), engine::Vec2(550, 200),
                                    engine::Vec2(250, 380), engine::Vec2(550, 380), engine::Vec2(400, 150)}) {
        bool free = true;
        // A button that is null blocks nothing.
        for (const engine::Node* button : buttons) free &= !(button && button->boundingBox().containsPoint(spot));
        for (const auto& door : b->getMapLayer()->getDoors()) {
            engine::Rect box = b->getMapLayer()->getNodeBoundingBox(door.get());
            // Doubles the door's box about its centre to keep a margin. A door 40 x 80 centred on
            // (400, 300) blocks x 360 to 440 and y 220 to 380.
            box = {box.getMidX() - box.size.width, box.getMidY() - box.size.height, 2 * box.size.width,
                   2 * box.size.height};
            free &= !box.containsPoint(spot);
        }
        if (free) return spot;
    }
    return {400, 300};
}

// The target is a function because its place on the screen can change between gestures. Each of
// the four attempts measures the remaining distance anew and corrects it, stopping early within
// half a unit on both axes.
void LevelOneBot::aimBattleCrosshairAt(const std::function<engine::Vec2()>& target) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const engine::Vec2 d = target() - battle()->getGunFocus()->getPosition();
        if (std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) return;
        const engine::Vec2 start = freeSpotForAFinger();
        rec_.down(kAimFinger, start);
        // No frame is stepped between down and move, which keeps the quick gain in force. To shift
        // the crosshair by (120, -60) the finger moves by (10, -5).
        rec_.move(kAimFinger, start + d * (1 / kQuickGain));
        rec_.up(kAimFinger, start + d * (1 / kQuickGain));
    }
}

// One gesture without a correcting loop: the target is a fixed point here, not a function asked
// again.
void LevelOneBot::aimRoomCrosshairAt(LSAdytum* room, engine::Vec2 target) {
    const engine::Vec2 d = target - room->getGunFocus()->getPosition();
    const engine::Vec2 start{400, 300};
    rec_.down(kAimFinger, start);
    rec_.move(kAimFinger, start + d * (1 / kQuickGain));
    rec_.up(kAimFinger, start + d * (1 / kQuickGain));
}

void LevelOneBot::fire() {
    rec_.tap(centreOf(battle()->getShootButton()));
    rec_.wait(0.25);
}

void LevelOneBot::reloadIfEmpty() {
    if (battle()->getMachineGunBulletNum() > 0) return;
    rec_.tap(centreOf(battle()->getLoadBulletButton()));
    rec_.wait(1.6);
}

void LevelOneBot::tapHide() {
    rec_.tap(centreOf(battle()->getHideButton()));
    rec_.wait(0.6);
}

// Behind the wall from just before a helicopter comes until it has gone.
void LevelOneBot::hideFromTheHelicopter() {
    const int now = battle()->getSecondsElapsed();
    const int t = battle()->getHelicopterTimes()[0];
    // Acts only in the last two seconds before the first listed time. With t = 30 that is from
    // second 28 to second 30, and the wait below ends at second 37. The frame limit ends it after
    // 12 s in any case.
    if (now < t - 2 || now > t || battle()->getIsHidden()) return;
    tapHide();
    rec_.framesUntil([&] { return battle()->getSecondsElapsed() >= t + 7; }, 12 * 60);
    tapHide();
}

bool LevelOneBot::shootAFieldEnemy() {
    LSGameViewMapLayer* map = battle()->getMapLayer();
    LSGameNPC* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& npc : map->getNpcs()) {
        // A window enemy can be hit only while it stands out of its cover.
        if (npc->getNPCType() == LSGameNPC::kWindow && !(npc->getPosition() == npc->getDisplayPos())) continue;
        const float distance = std::fabs(mid(map->getNodeBoundingBox(npc.get())).x - 400);
        // Takes the enemy nearest to the middle of the 800 wide screen; on a tie the earlier one
        // in the list stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = npc.get();
        }
    }
    if (!best) return false;
    // Holds a reference, so the enemy object outlives the aiming even if the map drops it
    // meanwhile.
    const engine::RefPtr<LSGameNPC> target = best;
    const bool window = target->getNPCType() == LSGameNPC::kWindow;
    aimBattleCrosshairAt([&] {
        const engine::Rect box = map->getNodeBoundingBox(target.get());
        // The top of a window enemy rises above its cover.
        return window ? engine::Vec2(box.getMidX(), box.getMaxY() - box.size.height * 0.1f) : mid(box);
    });
    // No shot is spent when the crosshair ended off the screen. True means that a shot was fired,
    // not that it hit.
    if (!onScreen(battle()->getGunFocus()->getPosition())) return false;
    fire();
    return true;
}

bool LevelOneBot::clearTheField(double maxSeconds) {
    const long limit = std::lround(maxSeconds * kFramesPerSecond);
    const unsigned long start = engine::Director::instance().getFrameCount();
    while (battle()->getEnemiesLeft() > 0 || !battle()->getIsDoorsShown()) {
        // Time is counted in frames, so the limit does not depend on how fast the machine runs:
        // 200 s is 12000 frames. It is checked between rounds, and a round in progress is finished
        // first.
        if (static_cast<long>(engine::Director::instance().getFrameCount() - start) > limit) return false;
        if (battle()->getLife() == 0) return false;
        hideFromTheHelicopter();
        reloadIfEmpty();
        // This wait moves the clock on when there is nothing to shoot. Without it the loop could
        // spin without a frame passing and never reach its limit.
        if (!shootAFieldEnemy()) rec_.wait(0.2);
    }
    return true;
}

int LevelOneBot::findTheHostageRoom() {
    for (int i = 0; i < 3; ++i) {
        LSGameViewMapLayer* map = battle()->getMapLayer();
        engine::Sprite* door = map->getDoors().at(static_cast<std::size_t>(i));
        if (!door) return -1;
        // Computed at each call, so the tap uses the door's place after the aiming gesture, not
        // before it.
        auto doorCentre = [&] { return mid(map->getNodeBoundingBox(door)); };
        if (!onScreen(doorCentre())) aimBattleCrosshairAt(doorCentre);
        rec_.tap(doorCentre());
        rec_.wait(0.2);
        // Noted before the room is checked, so a door whose room failed to show is in the list as
        // well.
        doorsOpened_.push_back(i);
        LSAdytum* room = battle()->getRooms().at(static_cast<std::size_t>(i));
        if (!room || !room->isVisible()) return -1;
        // Returns with the room still open, as the room steps need it. A wrong room is closed by
        // its back button before the next door is tried.
        if (room->getMode() == LSAdytum::kHostageRoom) return i;
        rec_.tap(centreOf(room->getBackButton()));
        rec_.wait(0.2);
    }
    return -1;
}

void LevelOneBot::clearTheHostageRoom(LSAdytum* room) {
    bool headshot = true;
    // Aims at the last enemy in the list and stops after ten shots even if some are left. Only the
    // first shot tries for the head.
    for (int shots = 0; !room->getNpcs().empty() && shots < 10; ++shots) {
        aimRoomCrosshairAt(room, pointOffTheHostage(room->getNpcs().back()->boundingBox(),
                                                    room->getHostage()->boundingBox(), headshot));
        fire();
        headshot = false;
    }
}

void LevelOneBot::shootTheHostage(LSAdytum* room) {
    aimRoomCrosshairAt(room, mid(room->getHostage()->boundingBox()));
    fire();
}

bool LevelOneBot::waitForAResultScreen(double maxSeconds) {
    return rec_.framesUntil([&] { return hasChild<LSVictory>(battle()) || hasChild<LSFailure>(battle()); },
                            std::lround(maxSeconds * kFramesPerSecond));
}

void LevelOneBot::hideAndWaitForTheEnd(double maxSeconds) {
    tapHide();
    waitForAResultScreen(maxSeconds);
}

}  // namespace battletest
