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
//
// A game can end without a word (killed, crashed): the frames since the last
// event are written at least once a second of game time, and at a signal the
// program can catch (see writeOnSignals), so a recording ends within a second
// of where the game did.
#include <array>
#include <atomic>
#include <csignal>
#include <string>

#include "engine/Touch.h"

class Recorder {
public:
    static constexpr long kFramesPerWrite = 60;  // a second of game time

    struct Start {
        std::string dataDir;  // the save the game starts from
        std::string program;  // the program that replays it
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

    void frameDone();
    void enterBackground() { write("background"); }
    void enterForeground() { write("foreground"); }
    bool isOpen() const { return fd_ >= 0; }
    // The folder the starting save was copied into.
    static std::string saveCopyDir(const std::string& path) { return path + ".save"; }
    // The line of the header that replays the recording, as a shell command.
    static std::string replayCommand(const std::string& path, const Start& start);

    // From now on SIGINT, SIGTERM, SIGHUP and the crash signals first write
    // this recording's pending frames, then take their previous course (a
    // handler installed before, such as SDL's quit on SIGTERM, or the
    // default). Until close().
    void writeOnSignals();

private:
    void touch(engine::TouchPhase phase, const engine::TouchInput& in);
    void write(const std::string& command);
    void writeLine(const std::string& line) const;
    void flushFrames();
    static void onSignal(int signal);

    int fd_ = -1;
    // A signal can arrive on any thread, amid a write of the game's own. The
    // game's writes hold `writing_` (waiting for a handler's one line); a
    // handler that finds it held leaves the frames to the game's next line.
    // So every line goes out whole and in order, and no frames twice.
    class WriteLock {
    public:
        explicit WriteLock(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire)) {}
        }
        ~WriteLock() { flag_.clear(std::memory_order_release); }
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

    private:
        std::atomic_flag& flag_;
    };
    std::atomic_flag writing_ = ATOMIC_FLAG_INIT;
    std::atomic<long> pendingFrames_ = 0;
    bool attached_ = false;
    bool onSignals_ = false;
    // What a signal needs: the recording it writes to and the actions it
    // hands on to (one per signal of writeOnSignals).
    static std::atomic<Recorder*> signalled_;
    static std::array<struct sigaction, 8> previousActions_;
};
