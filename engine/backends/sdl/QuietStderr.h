#pragma once
// Some libraries SDL loads (ALSA, Wayland, the MP3 decoder) print their own
// failures straight to stderr. Where the outcome is reported in one line of
// ours, their output is held back for the duration of the call.
//
// Standard error is one descriptor for the whole process, so the quiet is
// counted across threads: the first to ask silences it, the last to finish
// gives it back (the audio device opens on a thread of its own while the
// main thread loads), and whatever else writes to it meanwhile is lost:
// the program's own lines therefore go to a copy of it (OwnStderr).
#include <fcntl.h>
#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

class QuietStderr {
public:
    QuietStderr() {
        const std::lock_guard lock(state().mutex);
        if (state().depth++ > 0) return;
        std::fflush(stderr);
        state().saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (state().saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        const std::lock_guard lock(state().mutex);
        if (--state().depth > 0) return;
        std::fflush(stderr);
        if (state().saved < 0) return;
        ::dup2(state().saved, STDERR_FILENO);
        ::close(state().saved);
        state().saved = -1;
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    struct State {
        std::mutex mutex;
        int depth = 0;
        int saved = -1;
    };
    static State& state() {
        static State shared;
        return shared;
    }
};

// The program's own lines, logged or printed to std::cerr, go to a copy of
// standard error taken when this is made, so that a line written on one
// thread while another holds the quiet is not lost. Made once, first thing
// in main(); undone when it goes.
class OwnStderr {
public:
    OwnStderr() {
        const int fd = ::dup(STDERR_FILENO);
        file_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (file_ == nullptr) {
            if (fd >= 0) ::close(fd);
            return;
        }
        std::setvbuf(file_, nullptr, _IONBF, 0);
        buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(file_, std::ios::out);
        previous_ = std::cerr.rdbuf(buffer_.get());
        engine::setLogOutput([out = file_](engine::LogPriority, const std::string& line) {
            std::fprintf(out, "dunmarrow: %s\n", line.c_str());
        });
    }
    ~OwnStderr() {
        if (file_ == nullptr) return;
        engine::setLogOutput(nullptr);
        std::cerr.rdbuf(previous_);
        buffer_.reset();
        std::fclose(file_);
    }
    OwnStderr(const OwnStderr&) = delete;
    OwnStderr& operator=(const OwnStderr&) = delete;

private:
    std::FILE* file_ = nullptr;
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
    std::streambuf* previous_ = nullptr;
};

}  // namespace engine::sdl
