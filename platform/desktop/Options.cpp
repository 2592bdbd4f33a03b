#include "Options.h"

#include <cstdlib>
#include <string_view>

#include "Classes/tables/LevelCount.h"

namespace {

bool parseLong(std::string_view text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

std::string usage() {
    return "usage: dunmarrow [options]\n"
           "  --data-dir DIR   where the save database and settings live (default: per-user data folder)\n"
           "  --assets DIR     the generated assets (default: assets/ beside the program)\n"
           "  --headless       no window and no audio; frames advance 1/60 s as fast as possible\n"
           "  --renderer NAME  how frames are drawn: software (SDL's renderer) or gles2 (OpenGL ES 2.0)\n"
           "  --seed N         seed the random generator with N instead of the time\n"
           "  --level N        start straight in the battle of level N (1.." +
           std::to_string(kLevelCount) +
           ")\n"
           "  --script FILE    run an automation script (- for standard input), then exit\n"
           "  --record FILE    write everything the player does as a script that replays the game\n"
           "  --trace          print one line per event (status, effect, music, log, scene)\n"
           "  --help           this text\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(o.assetDir)) return std::nullopt;
        } else if (arg == "--renderer") {
            if (!value(o.renderer)) return std::nullopt;
            if (o.renderer != "software" && o.renderer != "gles2") {
                error = "--renderer is software or gles2";
                return std::nullopt;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (arg == "--seed") {
            long n = 0;
            if (!value(v) || !parseLong(v, n)) {
                if (error.empty()) error = "--seed needs a whole number";
                return std::nullopt;
            }
            o.seed = n;
        } else if (arg == "--level") {
            long n = 0;
            if (!value(v) || !parseLong(v, n) || n < 1 || n > kLevelCount) {
                if (error.empty()) error = "--level needs a level number from 1 to " + std::to_string(kLevelCount);
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dunmarrow/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dunmarrow/";
    return "./dunmarrow-data/";
}
