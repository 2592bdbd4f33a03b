#include "ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/Engine.h"

namespace {

constexpr double kFramesPerSecond = 60.0;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool toNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

// A whole number in [lowest, highest]; the range is tested before the
// conversion, so no out-of-range double is ever turned into an integer.
bool toInt(const std::string& s, long lowest, long highest, long& out) {
    double d = 0;
    if (!toNumber(s, d) || d != std::floor(d)) return false;
    if (d < static_cast<double>(lowest) || d > static_cast<double>(highest)) return false;
    out = static_cast<long>(d);
    return true;
}

}  // namespace

bool ScriptRunner::writeDump(const std::string& target, std::string& error) {
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (target == "-") {
        out_ << engine::dumpTree(scene, false) << std::endl;  // one line, flushed for a driving pipe
        return true;
    }
    std::ofstream out(target);
    if (!out) {
        error = "cannot write " + target;
        return false;
    }
    out << engine::dumpTree(scene, true) << '\n';
    return static_cast<bool>(out);
}

int ScriptRunner::run(std::istream& in, std::string& error) {
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::string why;
        switch (execute(line, why)) {
            case Outcome::Continue:
                break;
            case Outcome::Quit:
                return 0;
            case Outcome::Failed:
                error = "script line " + std::to_string(lineNo);
                error.append(": ").append(why).append(": ").append(line);
                return 2;
        }
    }
    return 0;
}

ScriptRunner::Outcome ScriptRunner::execute(const std::string& line, std::string& error) {
    const std::optional<Command> command = parse(line, error);
    return command ? perform(*command, error) : Outcome::Failed;
}

std::optional<ScriptRunner::Command> ScriptRunner::parse(const std::string& line, std::string& error) {
    const std::vector<std::string> w = words(line);
    Command c;
    if (w.empty()) return c;
    const std::string& cmd = w[0];
    auto expect = [&](std::size_t n) {
        if (w.size() == n) return true;
        error = cmd + " takes " + std::to_string(n - 1) + " argument(s)";
        return false;
    };
    auto point = [&](std::size_t at) {
        double x = 0, y = 0;
        if (!toNumber(w[at], x) || !toNumber(w[at + 1], y) || std::fabs(x) > kMaxCoordinate ||
            std::fabs(y) > kMaxCoordinate) {
            error = "bad coordinates";
            return false;
        }
        c.at = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    auto touch = [&](engine::TouchPhase phase) -> std::optional<Command> {
        long id = 0;
        if (!expect(4)) return std::nullopt;
        if (!toInt(w[1], 0, kMaxTouchId, id)) {
            error = "touch id must be 0.." + std::to_string(kMaxTouchId);
            return std::nullopt;
        }
        if (!point(2)) return std::nullopt;
        c.kind = Command::Kind::Touch;
        c.phase = phase;
        c.id = static_cast<int>(id);
        return c;
    };
    // A command of one word, or of one word and a file.
    auto plain = [&](Command::Kind kind) -> std::optional<Command> {
        const bool takesFile = kind == Command::Kind::Dump || kind == Command::Kind::Screenshot;
        if (!expect(takesFile ? 2 : 1)) return std::nullopt;
        c.kind = kind;
        if (takesFile) c.file = w[1];
        return c;
    };

    if (cmd == "wait") {
        double seconds = 0;
        if (!expect(2) || !toNumber(w[1], seconds) || seconds < 0 || seconds > kMaxSeconds) {
            if (error.empty()) error = "wait needs seconds from 0 to " + std::to_string(std::lround(kMaxSeconds));
            return std::nullopt;
        }
        c.kind = Command::Kind::Frames;
        c.frames = std::lround(seconds * kFramesPerSecond);
        return c;
    }
    if (cmd == "frames") {
        if (!expect(2) || !toInt(w[1], 0, kMaxFrames, c.frames)) {
            if (error.empty()) error = "frames needs a count from 0 to " + std::to_string(kMaxFrames);
            return std::nullopt;
        }
        c.kind = Command::Kind::Frames;
        return c;
    }
    if (cmd == "tap") {
        if (!expect(3) || !point(1)) return std::nullopt;
        c.kind = Command::Kind::Tap;
        return c;
    }
    if (cmd == "down") return touch(engine::TouchPhase::Began);
    if (cmd == "move") return touch(engine::TouchPhase::Moved);
    if (cmd == "up") return touch(engine::TouchPhase::Ended);
    if (cmd == "cancel") return touch(engine::TouchPhase::Cancelled);
    if (cmd == "key") {
        if (!expect(2) || w[1] != "back") {
            error = "only 'key back' is known";
            return std::nullopt;
        }
        c.kind = Command::Kind::BackKey;
        return c;
    }
    if (cmd == "background") return plain(Command::Kind::Background);
    if (cmd == "foreground") return plain(Command::Kind::Foreground);
    if (cmd == "dump") return plain(Command::Kind::Dump);
    if (cmd == "screenshot") return plain(Command::Kind::Screenshot);
    if (cmd == "quit") return plain(Command::Kind::Quit);
    error = "unknown command";
    return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::perform(const Command& c, std::string& error) {
    auto& touches = engine::TouchDispatcher::instance();
    switch (c.kind) {
        case Command::Kind::Nothing:
            break;
        case Command::Kind::Frames:
            host_.advanceFrames(c.frames);
            break;
        case Command::Kind::Tap:
            touches.touchesBegan({{0, c.at}});
            host_.advanceFrames(1);
            touches.touchesEnded({{0, c.at}});
            break;
        case Command::Kind::Touch:
            switch (c.phase) {
                case engine::TouchPhase::Began:
                    touches.touchesBegan({{c.id, c.at}});
                    break;
                case engine::TouchPhase::Moved:
                    touches.touchesMoved({{c.id, c.at}});
                    break;
                case engine::TouchPhase::Ended:
                    touches.touchesEnded({{c.id, c.at}});
                    break;
                case engine::TouchPhase::Cancelled:
                    touches.touchesCancelled({{c.id, c.at}});
                    break;
            }
            break;
        case Command::Kind::BackKey:
            engine::KeypadDispatcher::instance().dispatchBackKey();
            break;
        case Command::Kind::Background:
            host_.enterBackground();
            break;
        case Command::Kind::Foreground:
            host_.enterForeground();
            break;
        case Command::Kind::Dump:
            if (!writeDump(c.file, error)) return Outcome::Failed;
            break;
        case Command::Kind::Screenshot:
            if (!host_.screenshot(c.file, error)) return Outcome::Failed;
            break;
        case Command::Kind::Quit:
            return Outcome::Quit;
    }
    return Outcome::Continue;
}

int ScriptRunner::runFile(ScriptHost& host, const std::string& script, const std::string& program) {
    ScriptRunner runner(host);
    std::string error;
    int rc = 0;
    if (script == "-") {
        rc = runner.run(std::cin, error);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << program << ": cannot read script " << script << "\n";
            return 2;
        }
        rc = runner.run(in, error);
    }
    if (rc != 0) std::cerr << program << ": " << error << "\n";
    return rc;
}
