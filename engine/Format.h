#pragma once
// printf-style formatting into a std::string of exactly the needed size, for
// labels and statements built from formats ("%d", "update gameInfo set money=%d").
#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

inline std::string vstringf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

__attribute__((format(printf, 1, 2))) inline std::string stringf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vstringf(format, args);
    va_end(args);
    return out;
}

}  // namespace engine
