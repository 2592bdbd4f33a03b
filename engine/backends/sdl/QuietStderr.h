#pragma once
// Some libraries SDL loads (ALSA, Wayland, the MP3 decoder) print their own
// failures straight to stderr. Where the outcome is reported in one line of
// ours, their output is held back for the duration of the call.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine::sdl {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine::sdl
