#include "Recorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Director.h"

namespace {

const char* commandOf(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "down";
        case engine::TouchPhase::Moved:
            return "move";
        case engine::TouchPhase::Ended:
            return "up";
        case engine::TouchPhase::Cancelled:
            return "cancel";
    }
    return "up";
}

// Nine significant digits give back the very same float when the runner reads them.
std::string pointText(engine::Vec2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

// The save and the switches as they are before the game opens them.
bool copySave(const std::string& from, const std::string& to, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    if (ec) {
        error = "cannot make " + to + ": " + ec.message();
        return false;
    }
    for (const char* name : {"User.db", "User.db-wal", "UserDefault.xml"}) {
        const fs::path source = fs::path(from) / name;
        if (!fs::exists(source, ec)) continue;
        fs::copy_file(source, fs::path(to) / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + source.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

bool Recorder::open(const std::string& path, const Start& start, std::string& error) {
    const std::string saveDir = saveCopyDir(path);
    if (!copySave(start.dataDir, saveDir, error)) return false;
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write " + path;
        return false;
    }
    out_ << "# A game recorded by dunmarrow --record. Replay it exactly on a copy of the\n"
         << "# save it started from, which lies in " << saveDir << "/:\n"
         << "#   cp -r " << saveDir << " /tmp/replay\n"
         << "#   dunmarrow --headless --data-dir /tmp/replay --seed " << start.seed;
    if (start.level > 0) out_ << " --level " << start.level;
    out_ << " --trace --script " << path << "\n";
    out_.flush();
    return static_cast<bool>(out_);
}

void Recorder::attach() {
    attached_ = true;
    engine::TouchDispatcher::instance().setObserver(
        [this](engine::TouchPhase phase, const std::vector<engine::TouchInput>& touches) {
            for (const engine::TouchInput& in : touches) touch(phase, in);
        });
    engine::KeypadDispatcher::instance().setObserver([this] { write("key back"); });
}

void Recorder::close() {
    if (attached_) {
        engine::TouchDispatcher::instance().setObserver(nullptr);
        engine::KeypadDispatcher::instance().setObserver(nullptr);
        attached_ = false;
    }
    if (out_.is_open()) {
        flushFrames();
        out_.close();
    }
}

void Recorder::touch(engine::TouchPhase phase, const engine::TouchInput& in) {
    write(std::string(commandOf(phase)) + " " + std::to_string(in.id) + " " + pointText(in.location));
}

void Recorder::write(const std::string& command) {
    if (!out_.is_open()) return;
    flushFrames();
    out_ << command << '\n';
    out_.flush();  // a game that crashes keeps its recording
}

// In chunks of an hour, well inside the runner's range for one command.
void Recorder::flushFrames() {
    constexpr long kHour = 60L * 60 * 60;
    for (; pendingFrames_ > 0; pendingFrames_ -= std::min(pendingFrames_, kHour))
        out_ << "frames " << std::min(pendingFrames_, kHour) << '\n';
    out_.flush();
}
