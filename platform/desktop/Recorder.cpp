#include "Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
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

// The save and the switches as they are before the game opens them. The log
// is part of the save: a game that was killed leaves its last changes there.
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

// A word the shell reads back as it stands.
std::string shellWord(const std::string& text) {
    constexpr const char* kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+=:,@%";
    if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// "frames N\n" into `line` without allocating, as a signal handler must. Its length.
std::size_t framesLine(long frames, std::array<char, 32>& line) {
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + frames % 10);
        frames /= 10;
    } while (frames > 0 && count < digits.size());
    std::size_t at = 0;
    for (const char c : {'f', 'r', 'a', 'm', 'e', 's', ' '}) line[at++] = c;
    while (count > 0) line[at++] = digits[--count];
    line[at++] = '\n';
    return at;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

std::atomic<Recorder*> Recorder::signalled_ = nullptr;
std::array<struct sigaction, 8> Recorder::previousActions_{};
static_assert(kSignals.size() == 8, "one previous action per signal");

std::string Recorder::replayCommand(const std::string& path, const Start& start) {
    std::string command = "d=$(mktemp -d) && cp -R " + shellWord(absolutePath(saveCopyDir(path)) + "/.") +
                          " \"$d\" && " + shellWord(absolutePath(start.program)) +
                          " --headless --data-dir \"$d\" --seed " + std::to_string(start.seed);
    if (start.level > 0) command += " --level " + std::to_string(start.level);
    return command + " --trace --script " + shellWord(absolutePath(path));
}

bool Recorder::open(const std::string& path, const Start& start, std::string& error) {
    const std::string saveDir = saveCopyDir(path);
    if (!copySave(start.dataDir, saveDir, error)) return false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write " + path;
        return false;
    }
    writeLine("# A game recorded by dunmarrow --record, with the save it started from in");
    writeLine("# " + absolutePath(saveDir) + "/. The line below replays it exactly on a");
    writeLine("# fresh copy of that save, the same however often it runs:");
    writeLine("#   " + replayCommand(path, start));
    return true;
}

void Recorder::attach() {
    attached_ = true;
    engine::TouchDispatcher::instance().setObserver(
        [this](engine::TouchPhase phase, const std::vector<engine::TouchInput>& touches) {
            for (const engine::TouchInput& in : touches) touch(phase, in);
        });
    engine::KeypadDispatcher::instance().setObserver([this] { write("key back"); });
}

void Recorder::writeOnSignals() {
    if (!isOpen() || onSignals_) return;
    onSignals_ = true;
    signalled_ = this;
    struct sigaction action {};
    action.sa_handler = &Recorder::onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previousActions_[i]);
}

// Writes what the game played so far, then lets the signal take the course it
// had before: the handler returns with the signal raised again, and the
// previous action gets it as soon as it is unblocked.
void Recorder::onSignal(int signal) {
    const int savedErrno = errno;
    Recorder* recorder = signalled_.load();
    if (recorder && !recorder->writing_.test_and_set(std::memory_order_acquire)) {
        recorder->flushFrames();
        recorder->writing_.clear(std::memory_order_release);
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == signal) sigaction(signal, &previousActions_[i], nullptr);
    raise(signal);
    errno = savedErrno;
}

void Recorder::close() {
    if (attached_) {
        engine::TouchDispatcher::instance().setObserver(nullptr);
        engine::KeypadDispatcher::instance().setObserver(nullptr);
        attached_ = false;
    }
    if (onSignals_) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previousActions_[i], nullptr);
        signalled_ = nullptr;
        onSignals_ = false;
    }
    if (isOpen()) {
        const WriteLock lock(writing_);
        flushFrames();
        ::close(fd_);
        fd_ = -1;
    }
}

void Recorder::frameDone() {
    if (pendingFrames_.fetch_add(1) + 1 < kFramesPerWrite) return;
    const WriteLock lock(writing_);
    flushFrames();
}

void Recorder::touch(engine::TouchPhase phase, const engine::TouchInput& in) {
    write(std::string(commandOf(phase)) + " " + std::to_string(in.id) + " " + pointText(in.location));
}

void Recorder::write(const std::string& command) {
    if (!isOpen()) return;
    const WriteLock lock(writing_);
    flushFrames();
    writeLine(command);
}

// One write per line, straight to the file: a game that is killed keeps every line.
void Recorder::writeLine(const std::string& line) const {
    if (!isOpen()) return;
    const std::string text = line + '\n';
    writeAll(fd_, text.data(), text.size());
}

// Safe in a signal handler: no allocation, one write. The caller holds writing_.
void Recorder::flushFrames() {
    if (!isOpen()) return;
    const long frames = pendingFrames_.exchange(0);
    if (frames <= 0) return;
    std::array<char, 32> line{};
    writeAll(fd_, line.data(), framesLine(frames, line));
}
