#pragma once
// A machine player for one level, driving a GameSession only with script
// lines and reading only the dump, as a player reads the screen: it aims the
// crosshair at what the scene shows, fires, reloads, ducks behind the wall
// while a helicopter or the armoured vehicle is in sight, opens the doors one
// by one, leaves the bomb room at once and clears the other rooms keeping its
// shots off the hostage. It never looks at the level tables.
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "GameSession.h"
#include "engine/Types.h"

struct Profile {
    std::string name;
    Gear gear;
    // Frames between a shot and the next decision: a reaction delay.
    long pauseAfterShot = 0;
    // Each shot lands up to this many points off the aimed point, on each axis.
    float aimError = 0;
};

// best gear, a machine gun alone, and a human's pace with that machine gun.
Profile bestGearProfile();
Profile machineGunProfile();
Profile humanPaceProfile();

struct GameResult {
    int level = 0;
    long seed = 0;
    std::string profile;
    bool won = false;
    std::string ending;  // "won", "killed", "room" (hostage hit or bomb), "time", "stuck"
    int countdown = 0;   // the level's seconds
    int secondsUsed = 0;
    int fieldKillsNear = 0, fieldKillsFar = 0, roomKills = 0, headshots = 0;
    int shots = 0, misses = 0, hitsTaken = 0;
    int moneyEarned = 0;
};

class Autopilot {
public:
    Autopilot(GameSession& game, Profile profile, long seed);
    GameResult play(int level);

private:
    using Json = nlohmann::json;
    enum class Step { Acted, Waited };

    Step decide(const Json& scene);
    Step inRoom(const Json& battle, const Json& room);
    Step onField(const Json& battle);
    Step openNextDoor(const Json& battle);
    Step lookTowardsTheNearestEnemy(const Json& map, float offset);
    bool aimBattleCrosshairAt(engine::Vec2 target);
    void aimRoomCrosshairAt(engine::Vec2 target);
    // Fires one bullet and counts what it did; false when nothing was fired.
    bool fire(const Json& battle, bool far);
    void tapCentreOf(const Json& node);
    engine::Vec2 freeSpotForAFinger(const Json& battle) const;
    engine::Vec2 withAimError(engine::Vec2 p);
    void noteLife(const Json& battle);

    GameSession& game_;
    Profile profile_;
    std::mt19937 random_;
    GameResult result_;
    int lastLife_ = 100;
    bool doorDone_[3] = {false, false, false};
};
