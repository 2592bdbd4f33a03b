#pragma once
// Saves as players have them: made by a launch of the game, then read and
// edited with the real sqlite3 program.
#include <string>

class GameHarness;

// Runs the sqlite3 program on `dbPath` with `sql` as its input and returns
// what it prints (standard error included).
std::string sqlite3Program(const std::string& dbPath, const std::string& sql);

// A data directory after one launch of the game: the database as the
// sqlite3 program dumps it, and the settings file.
struct SavedDataDir {
    std::string databaseDump;
    std::string settings;
};
SavedDataDir dataDirAfterFirstLaunch();

// Puts a saved data directory into the harness's directory, then applies
// `edits` (SQL, through the sqlite3 program) to its "User.db".
void restoreDataDir(const GameHarness& harness, const SavedDataDir& saved, const std::string& edits = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
