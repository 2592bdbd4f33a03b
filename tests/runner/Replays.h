#pragma once
// What the recording tests read back: a save as text, the replay line a
// recording's header carries, run as it stands, and the frames a recording
// holds.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DesktopRun.h"

namespace replays {

// The save's rows, as one text, to compare two saves.
inline std::string saveText(const std::string& dbPath) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* query : {"select * from gameInfo", "select * from weaponInfo order by ID"}) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    text += std::to_string(sqlite3_column_int(statement, c)) + " ";
                text += "\n";
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    return text;
}

// The shell command of the recording's header ("#   " before it).
inline std::string headerCommand(const std::string& recording) {
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;)
        if (line.rfind("#   ", 0) == 0) return line.substr(4);
    return "";
}

// Runs the header's replay line as it stands; the folders it makes lie in
// `run`'s data folder, and go with it. Gives the replay's status.
inline int replayByHeader(DesktopRun& run, const std::string& recording) {
    return run.runCommand("export TMPDIR=" + run.dataDir() + "; " + headerCommand(recording));
}

// The data folder the replay made for itself in `run`'s.
inline std::string replayDataDir(const DesktopRun& run) {
    for (const auto& entry : std::filesystem::directory_iterator(run.dataDir()))
        if (entry.is_directory()) return entry.path().string();
    return "";
}

// All "frames N" of the recording, and those after its last other command.
struct Frames {
    long total = 0;
    long afterLastEvent = 0;
};
inline Frames framesIn(const std::string& recording) {
    Frames frames;
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("frames ", 0) == 0) {
            const long n = std::stol(line.substr(7));
            frames.total += n;
            frames.afterLastEvent += n;
        } else {
            frames.afterLastEvent = 0;
        }
    }
    return frames;
}

}  // namespace replays
