#pragma once
// The platform log, the event trace and the assertion message box.
#include <functional>
#include <string>

namespace engine {

// The event trace: one line per event ("status 6", "effect AWP1.mp3",
// "music bkMusic.mp3", "music stop", "log TEXT", "scene LSGameViewLayer").
class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;
    static void setSink(Sink sink);
    static void emit(const std::string& kind, const std::string& text = {});
};

// The platform log: printf-style, one line; also traced as "log TEXT".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The assertion message box; logged as "TITLE: MESSAGE" where no dialog exists.
void messageBox(const std::string& message, const std::string& title);

}  // namespace engine
