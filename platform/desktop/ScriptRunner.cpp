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
    const std::vector<std::string> w = words(line);
    if (w.empty()) return Outcome::Continue;
    const std::string& cmd = w[0];
    auto expect = [&](std::size_t n) {
        if (w.size() == n) return true;
        error = cmd + " takes " + std::to_string(n - 1) + " argument(s)";
        return false;
    };
    auto point = [&](std::size_t at, engine::Vec2& p) {
        double x = 0, y = 0;
        if (!toNumber(w[at], x) || !toNumber(w[at + 1], y) || std::fabs(x) > ScriptRunner::kMaxCoordinate ||
            std::fabs(y) > ScriptRunner::kMaxCoordinate) {
            error = "bad coordinates";
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    auto touch = [&](auto inject) {
        long id = 0;
        engine::Vec2 p;
        if (!expect(4)) return Outcome::Failed;
        if (!toInt(w[1], 0, kMaxTouchId, id)) {
            error = "touch id must be 0.." + std::to_string(kMaxTouchId);
            return Outcome::Failed;
        }
        if (!point(2, p)) return Outcome::Failed;
        inject(static_cast<int>(id), p);
        return Outcome::Continue;
    };
    auto& touches = engine::TouchDispatcher::instance();

    if (cmd == "wait") {
        double seconds = 0;
        if (!expect(2) || !toNumber(w[1], seconds) || seconds < 0 || seconds > kMaxSeconds) {
            if (error.empty()) error = "wait needs seconds from 0 to " + std::to_string(std::lround(kMaxSeconds));
            return Outcome::Failed;
        }
        host_.advanceFrames(std::lround(seconds * kFramesPerSecond));
    } else if (cmd == "frames") {
        long n = 0;
        if (!expect(2) || !toInt(w[1], 0, kMaxFrames, n)) {
            if (error.empty()) error = "frames needs a count from 0 to " + std::to_string(kMaxFrames);
            return Outcome::Failed;
        }
        host_.advanceFrames(n);
    } else if (cmd == "tap") {
        engine::Vec2 p;
        if (!expect(3) || !point(1, p)) return Outcome::Failed;
        touches.touchesBegan({{0, p}});
        host_.advanceFrames(1);
        touches.touchesEnded({{0, p}});
    } else if (cmd == "down") {
        return touch([&](int id, engine::Vec2 p) { touches.touchesBegan({{id, p}}); });
    } else if (cmd == "move") {
        return touch([&](int id, engine::Vec2 p) { touches.touchesMoved({{id, p}}); });
    } else if (cmd == "up") {
        return touch([&](int id, engine::Vec2 p) { touches.touchesEnded({{id, p}}); });
    } else if (cmd == "cancel") {
        return touch([&](int id, engine::Vec2 p) { touches.touchesCancelled({{id, p}}); });
    } else if (cmd == "key") {
        if (!expect(2) || w[1] != "back") {
            error = "only 'key back' is known";
            return Outcome::Failed;
        }
        engine::KeypadDispatcher::instance().dispatchBackKey();
    } else if (cmd == "background") {
        if (!expect(1)) return Outcome::Failed;
        host_.enterBackground();
    } else if (cmd == "foreground") {
        if (!expect(1)) return Outcome::Failed;
        host_.enterForeground();
    } else if (cmd == "dump") {
        if (!expect(2) || !writeDump(w[1], error)) return Outcome::Failed;
    } else if (cmd == "screenshot") {
        if (!expect(2) || !host_.screenshot(w[1], error)) return Outcome::Failed;
    } else if (cmd == "quit") {
        if (!expect(1)) return Outcome::Failed;
        return Outcome::Quit;
    } else {
        error = "unknown command";
        return Outcome::Failed;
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
