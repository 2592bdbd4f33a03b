#include "Log.h"

#include <cstdarg>
#include <cstdio>

#include "Format.h"

namespace engine {

namespace {
Trace::Sink& traceSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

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
    std::fprintf(stderr, "dunmarrow: %s\n", text.c_str());
    Trace::emit("log", text);
}

void messageBox(const std::string& message, const std::string& title) { log("%s: %s", title.c_str(), message.c_str()); }

}  // namespace engine
