#pragma once
// Plays level 1 through touches only, as a player would: clears the field
// with the machine gun, opens the doors until it finds the hostage room, and
// then wins, shoots the hostage or hides until the time is up. Every touch and
// every wait goes through the recorder, so a game can be replayed as a script
// of the desktop runner.
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Engine.h"

class LSAdytum;
class LSGameViewLayer;

namespace battletest {

// Performs input on the harness and writes the same input as runner commands.
class Recorder {
public:
    explicit Recorder(GameHarness& h) : h_(h) {}
    void frames(long n);
    // Steps frame by frame until `done` holds or `maxFrames` went by; one command.
    bool framesUntil(const std::function<bool()>& done, long maxFrames);
    void wait(double seconds);
    void tap(engine::Vec2 p);
    void down(int id, engine::Vec2 p);
    void move(int id, engine::Vec2 p);
    void up(int id, engine::Vec2 p);
    const std::vector<std::string>& lines() const { return lines_; }
    std::string script() const;

private:
    // The point as the script will carry it, so that the replay sees the same floats.
    engine::Vec2 written(engine::Vec2 p, std::string& text) const;
    void addFrames(long n);
    GameHarness& h_;
    std::vector<std::string> lines_;
};

enum class Ending { Win, ShootTheHostage, WaitForTheTime };

class LevelOneBot {
public:
    LevelOneBot(GameHarness& h, Recorder& rec) : h_(h), rec_(rec) {}
    // Kills field enemies until the doors are shown; false if the time ran out.
    bool clearTheField(double maxSeconds = 200);
    // Opens doors in order until the hostage room is up; -1 when none was found.
    int findTheHostageRoom();
    // Clears the open hostage room, the first kill a headshot.
    void clearTheHostageRoom(LSAdytum* room);
    void shootTheHostage(LSAdytum* room);
    void hideAndWaitForTheEnd(double maxSeconds = 300);
    // Steps until a result screen lies over the battle (or the time is over).
    bool waitForAResultScreen(double maxSeconds);

    std::vector<int> doorsOpened() const { return doorsOpened_; }

private:
    LSGameViewLayer* battle() const;
    void aimBattleCrosshairAt(const std::function<engine::Vec2()>& target);
    void hideFromTheHelicopter();
    engine::Vec2 freeSpotForAFinger() const;
    void tapHide();
    void aimRoomCrosshairAt(LSAdytum* room, engine::Vec2 target);
    void fire();
    void reloadIfEmpty();
    bool shootAFieldEnemy();
    void panTowards(float screenX);
    static engine::Vec2 centreOf(const engine::Node* button);

    GameHarness& h_;
    Recorder& rec_;
    std::vector<int> doorsOpened_;
};

}  // namespace battletest
