#pragma once
// A room behind one of the three doors: 1 bomb, 2 bandits, 3 hostage.
#include <cstdint>

#include "TouchPoint.h"
#include "engine/Engine.h"

class LSGameNPC;

// Whether the point lies in the head zone (the top 0.2747253 of the height) of the rectangle.
bool hasShootTheHead(const engine::Rect& rect, engine::Vec2 point);

class LSAdytum : public engine::LayerColor {
public:
    static LSAdytum* create();
    LSAdytum();
    ~LSAdytum() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onTouchesCancelled(const engine::TouchList& touches) override;
    // The dump's view of this node (engine::Node::describeState).
    void describeState(engine::NodeState& state) const override;

    // Room modes, the kinds behind the doors.
    static constexpr int kBombRoom = 1, kBanditRoom = 2, kHostageRoom = 3;
    // A room of enemies (bandits or the hostage's guards) rather than the bomb.
    static constexpr bool hasEnemies(int roomMode) { return roomMode == kBanditRoom || roomMode == kHostageRoom; }

    void show(int mode);
    void comeToShow();
    void runInBackground();
    void playerShoot(int weaponNo);
    void timeUpdate(float dt);
    void updateTimeLabel();
    void checkNpc(engine::Vec2 p);
    void checkBomb(engine::Vec2 p);
    void grenadeExplosion(engine::Node* grenade);
    void hostageDied();
    void hostageDiedCallback(engine::Node* node);
    void npcDied(int deathKind, engine::Vec2 point);
    void updateMoney();
    void RevursivelyPauseAllChildren(engine::Node* node);
    void RevursivelyResumeAllChildren(engine::Node* node);

    int getMode() const { return mode; }
    int getSecondsLeft() const { return secondsLeft; }
    bool getIsTimerRunning() const { return isTimerRunning; }
    bool getIsClockTicking() const { return isClockTicking; }
    engine::Sprite* getBomb() const { return bomb; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::Sprite* getHostage() const { return hostage; }
    engine::Sprite* getGunFocus() const { return gunFocus; }
    engine::Sprite* getBackButton() const { return backButton; }
    const engine::RefArray<LSGameNPC>& getNpcs() const { return npcs; }
    bool isTracking(int touchId) const { return touchPoints.count(touchId) != 0; }

    // Touch ids that have a processor-clock slot; other fingers are not tracked.
    static constexpr int kTrackedTouchIds = 10;

private:
    void fillBanditRoom(int bandits);
    void fillHostageRoom(int enemies);
    void fillBombRoom();
    void closeByBackButton(engine::Touch* touch);
    void trackTouch(int touchId, engine::Vec2 location);
    void aimWith(int touchId, TouchPoint& finger, engine::Vec2 location);
    void forgetTouches(const engine::TouchList& touches);
    void throwGrenade(engine::Vec2 p);
    void killEnemy(std::size_t index);
    void endCountdown();
    // How many of the room's enemies have noticed the crosshair.
    std::size_t watchers() const;

    bool isClockTicking = false;
    unsigned clockTickSoundId = 0;
    bool isTimerRunning = false;
    float moveDeltaX = 0, moveDeltaY = 0;
    // long: microseconds of processor time outgrow an int after about 35 minutes.
    std::int64_t lastMoveClock[kTrackedTouchIds] = {};
    TouchPointMap touchPoints;
    engine::Sprite* bomb = nullptr;
    engine::Sprite* gunFocus = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* hostage = nullptr;
    engine::RefArray<LSGameNPC> npcs;
    int secondsLeft = 0;
    engine::Label* timeLabel = nullptr;
    int mode = 0;
};
