#include "SaveFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "GameHarness.h"

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string sqlite3Program(const std::string& dbPath, const std::string& sql) {
    const std::string script = dbPath + ".script.sql";
    // Waits as the game would when its syncer holds the file for a moment.
    writeFile(script, ".timeout 5000\n" + sql + "\n");
    const std::string command = "sqlite3 -batch '" + dbPath + "' < '" + script + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    std::remove(script.c_str());
    return output;
}

SavedDataDir dataDirAfterFirstLaunch() {
    SavedDataDir saved;
    {
        GameHarness first;
        first.launch();
        saved.databaseDump = sqlite3Program(first.dbPath(), ".dump");
        saved.settings = readFile(first.dataDir() + "UserDefault.xml");
    }
    return saved;
}

void restoreDataDir(const GameHarness& harness, const SavedDataDir& saved, const std::string& edits) {
    writeFile(harness.dataDir() + "UserDefault.xml", saved.settings);
    sqlite3Program(harness.dbPath(), saved.databaseDump + "\n" + edits);
}
