#pragma once
// Runs automation scripts: one command per line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | down ID X Y | move ID X Y | up ID X Y
//   cancel ID X Y | key back | background | foreground | dump FILE|- |
//   screenshot FILE | quit
// A malformed line stops the script with its line number, and so does a number
// outside its range: seconds 0..kMaxSeconds, frames 0..kMaxFrames, touch ids
// 0..kMaxTouchId (the ten fingers the game tracks), coordinates within
// +-kMaxCoordinate design points.
#include <functional>
#include <iostream>
#include <istream>
#include <optional>
#include <string>

#include "engine/Touch.h"

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void advanceFrames(long frames) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual bool screenshot(const std::string& pngPath, std::string& error) = 0;
};

class ScriptRunner {
public:
    static constexpr double kMaxSeconds = 86400;     // a day of game time
    static constexpr long kMaxFrames = 86400L * 60;  // the same in frames
    static constexpr long kMaxTouchId = 9;
    static constexpr double kMaxCoordinate = 100000;

    enum class Outcome { Continue, Quit, Failed };

    // One line as read, before it runs.
    struct Command {
        enum class Kind { Nothing, Frames, Tap, Touch, BackKey, Background, Foreground, Dump, Screenshot, Quit };
        Kind kind = Kind::Nothing;
        long frames = 0;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        int id = 0;
        engine::Vec2 at;
        std::string file;
    };
    // Reads one line without running it; nothing when it is malformed or a
    // number is out of its range (`error` says why).
    static std::optional<Command> parse(const std::string& line, std::string& error);

    // `dump -` writes its line to `out`.
    explicit ScriptRunner(ScriptHost& host, std::ostream& out = std::cout) : host_(host), out_(out) {}
    // Executes each line as it is read. Returns 0 when the script ended or
    // quit, non-zero after an error (the message names the line).
    int run(std::istream& in, std::string& error);
    // One line, for programs that drive the game line by line in-process.
    Outcome execute(const std::string& line, std::string& error);
    // Runs the script in file `script` ("-": standard input); a file that
    // cannot be read or a failing line is told on standard error after
    // `program`'s name. Returns what run() returns, 2 for an unreadable file.
    static int runFile(ScriptHost& host, const std::string& script, const std::string& program);

private:
    Outcome perform(const Command& command, std::string& error);
    bool writeDump(const std::string& target, std::string& error);
    ScriptHost& host_;
    std::ostream& out_;
};
