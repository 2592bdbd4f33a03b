#pragma once
// One game run in-process exactly as `dunmarrow --headless --seed N --level L`
// runs it: the same launch, the same text measurer, 1/60 s frames, a fresh
// data folder with a real "User.db". It is driven only by lines of the runner's
// script language and read only through the runner's `dump -`, so whatever
// an autopilot does here a script does through the runner too; every line is
// kept, and script() gives the game as a file the runner replays.
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptRunner.h"

class AppDelegate;

// The guns chosen in the save before the battle (0 = none of that kind).
struct Gear {
    int awpNo = 0;
    int machineGunNo = 0;
    int pistolNo = 0;
    bool grenades = false;
};

class GameSession : public ScriptHost {
public:
    // Makes the data folder, arms the save with `gear` (every gun bought with a
    // full stock) and launches straight into the battle of `level`.
    GameSession(const std::string& assetDir, long seed, int level, const Gear& gear);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One script line; false (and the runner's message in error()) when refused.
    bool command(const std::string& line);
    void frames(long n);
    // The running scene, through `dump -`.
    nlohmann::json dump();

    long frameCount() const { return frames_; }
    int savedMoney() const;
    const std::vector<std::string>& trace() const { return trace_; }
    const std::string& error() const { return error_; }
    // The game so far as a runner script, with the line that replays it.
    std::string script() const;
    // Writes script() to `path` and the armed save the battle started from
    // into `path`.save/, as the runner's --record does.
    bool writeReplay(const std::string& path) const;

    // ScriptHost
    void advanceFrames(long frames) override;
    void enterBackground() override;
    void enterForeground() override;
    bool screenshot(const std::string& pngPath, std::string& error) override;

private:
    void configureEngine();
    void armSave(const Gear& gear) const;

    std::string assetDir_;
    std::string dataDir_;
    std::string armedSave_;  // a copy of the save as the battle found it
    long seed_;
    int level_;
    std::unique_ptr<AppDelegate> app_;
    std::ostringstream dumpOut_;
    ScriptRunner runner_;
    std::vector<std::string> lines_;
    std::vector<std::string> trace_;
    std::string error_;
    long frames_ = 0;
};
