#pragma once
// The command line of the desktop program.
#include <optional>
#include <string>

struct Options {
    std::string dataDir;   // writable directory; empty = the per-user data folder
    std::string assetDir;  // empty = "assets" beside the program
    std::string script;    // empty = none, "-" = standard input
    std::string record;    // empty = none; else the file the player's game is written to
    std::optional<long> seed;
    int level = 0;
    std::string renderer = "software";  // "software" or "gles2"
    bool headless = false;
    bool trace = false;
    bool help = false;
};

// Parses argv; on a bad command line returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usage();
// $XDG_DATA_HOME/dunmarrow/ or ~/.local/share/dunmarrow/
std::string defaultDataDir();
