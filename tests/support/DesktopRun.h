#pragma once
// The desktop program run as a child process, headless and tracing, on a
// temporary data directory of its own: what it printed and the save it left.
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

class DesktopRun {
public:
    // The data directory is made here (dataDir() is empty when that failed)
    // and removed with the run.
    DesktopRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir_ = pattern;
    }
    ~DesktopRun() {
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    static std::string program() { return DUNMARROW_BINARY_DIR "/dunmarrow"; }
    static bool programExists() { return std::filesystem::exists(program()); }

    const std::string& dataDir() const { return dataDir_; }
    std::string dbPath() const { return dataDir_ + "/User.db"; }

    // Runs the program with `arguments` after its own headless, trace and
    // data-directory options, through the shell, and keeps every line it
    // printed. Gives the status pclose reports (0 for a clean exit).
    int run(const std::string& arguments) {
        return runCommand(program() + " --headless --trace --data-dir " + dataDir_ + " " + arguments);
    }
    // The same for a whole shell command line of the caller's.
    int runCommand(const std::string& command) {
        command_ = command;
        lines_.clear();
        FILE* out = popen(command_.c_str(), "r");
        if (!out) return -1;
        std::string line;
        char chunk[512];
        while (fgets(chunk, sizeof chunk, out)) {
            line += chunk;
            if (line.back() != '\n') continue;
            line.pop_back();
            lines_.push_back(line);
            line.clear();
        }
        if (!line.empty()) lines_.push_back(line);
        return pclose(out);
    }
    const std::string& command() const { return command_; }
    // Every line it printed.
    const std::vector<std::string>& lines() const { return lines_; }

    // The codes of the trace's "status N" lines, in order.
    std::vector<int> statusCodes() const {
        std::vector<int> codes;
        for (const std::string& line : lines_)
            if (line.rfind("status ", 0) == 0) codes.push_back(std::atoi(line.c_str() + 7));
        return codes;
    }
    // The main layers of the trace's "scene NAME" lines, in order.
    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        for (const std::string& line : lines_)
            if (line.rfind("scene ", 0) == 0) names.push_back(line.substr(6, line.find_last_not_of('\r') - 5));
        return names;
    }

    // One number from the save the program left; -1 when it cannot be read.
    int cell(const std::string& query) const {
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }

private:
    std::string dataDir_;
    std::string command_;
    std::vector<std::string> lines_;
};
