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

// Where log lines end up: standard error, unless the platform has a log of
// its own (a phone's). Alerts are the assertion message box's lines.
enum class LogPriority { Info, Alert };
using LogOutput = std::function<void(LogPriority priority, const std::string& line)>;
void setLogOutput(LogOutput output);  // null goes back to standard error

// The platform log: printf-style, one line; also traced as "log TEXT".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The assertion message box; logged as "TITLE: MESSAGE" where no dialog exists.
void messageBox(const std::string& message, const std::string& title);

}  // namespace engine
