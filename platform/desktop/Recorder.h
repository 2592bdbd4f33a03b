#pragma once
// Writes everything the player does as a script of the runner: each touch,
// back key and trip to the background as a command, with "frames N" for the
// frames between, so that the headless runner with the same seed, level and
// starting save replays the game exactly. The recording starts with the
// command line that replays it; the starting save is copied beside it
// (FILE.save/), so a bug report is the recording and that folder.
//
// Touch sets of several fingers are written one finger per command; the
// platform hands in one finger per event except when it cancels the held
// touches on leaving for the background.
#include <fstream>
#include <optional>
#include <string>

#include "engine/Touch.h"

class Recorder {
public:
    struct Start {
        std::string dataDir;  // the save the game starts from
        long seed = 0;
        int level = 0;  // 0 = the first scene as usual
    };
    // Opens `path`, copies the starting save and writes the header. Call
    // before the game opens its save. `error` says why it failed.
    bool open(const std::string& path, const Start& start, std::string& error);
    // Starts seeing the engine's input (the Director must exist); close()
    // stops it and writes the frames since the last event. Close before the
    // Director goes.
    void attach();
    void close();
    ~Recorder() { close(); }
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void frameDone() { ++pendingFrames_; }
    void enterBackground() { write("background"); }
    void enterForeground() { write("foreground"); }
    bool isOpen() const { return out_.is_open(); }
    // The folder the starting save was copied into.
    static std::string saveCopyDir(const std::string& path) { return path + ".save"; }

private:
    void touch(engine::TouchPhase phase, const engine::TouchInput& in);
    void write(const std::string& command);
    void flushFrames();

    std::ofstream out_;
    long pendingFrames_ = 0;
    bool attached_ = false;
};
