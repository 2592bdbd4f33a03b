#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "Format.h"

namespace engine {

namespace {
Trace::Sink& traceSink() {
    static Trace::Sink sink;
    return sink;
}

LogOutput& logOutput() {
    static LogOutput output;
    return output;
}

void writeLine(LogPriority priority, const std::string& text) {
    const LogOutput& output = logOutput();
    if (output)
        output(priority, text);
    else
        std::fprintf(stderr, "dunmarrow: %s\n", text.c_str());
    Trace::emit("log", text);
}
}  // namespace

void setLogOutput(LogOutput output) { logOutput() = std::move(output); }

void Trace::setSink(Sink sink) { traceSink() = std::move(sink); }

void Trace::emit(const std::string& kind, const std::string& text) {
    const Sink& sink = traceSink();
    if (sink) sink(text.empty() ? kind : kind + " " + text);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vstringf(format, args);
    va_end(args);
    writeLine(LogPriority::Info, text);
}

void messageBox(const std::string& message, const std::string& title) {
    writeLine(LogPriority::Alert, title + ": " + message);
}

}  // namespace engine
