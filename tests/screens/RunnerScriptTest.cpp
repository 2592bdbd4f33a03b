// The new player's path as a script for the desktop program, checked through its trace.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-script-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

int cell(const std::string& db, const char* query) {
    sqlite3* connection = nullptr;
    int value = -1;
    if (sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, query, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return value;
}

TEST(RunnerScript, TheNewPlayersPathReportsTheScreensInOrder) {
    const std::string binary = DUNMARROW_BINARY_DIR "/dunmarrow";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no desktop program at " << binary;
    const std::string dataDir = makeTempDir();
    ASSERT_FALSE(dataDir.empty());
    const std::string command = binary + " --headless --seed 7 --trace --data-dir " + dataDir + " --script " +
                                DUNMARROW_SOURCE_DIR "/tests/screens/scripts/new_player_path.txt 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<int> codes;
    std::vector<std::string> scenes;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        if (text.rfind("status ", 0) == 0) {
            const int code = std::stoi(text.substr(7));
            if (code < 100) codes.push_back(code);  // the vibration codes follow the enemies' aim
        } else if (text.rfind("scene ", 0) == 0) {
            scenes.push_back(text.substr(6, text.find_last_not_of("\r\n") - 5));
        }
    }
    EXPECT_EQ(pclose(pipe), 0);

    EXPECT_EQ(codes, std::vector<int>({2, 4, 2, 5, 6, 7, 6, 7, 2, 6, 9, 4, 9, 5}));
    EXPECT_EQ(scenes, std::vector<std::string>({"HelloWorld", "LSOpeningViewLayer", "LSShop", "LSOpeningViewLayer",
                                                "LSLobbyViewLayer", "LSGameViewLayer", "LSLobbyViewLayer"}));
    const std::string db = dataDir + "/User.db";
    EXPECT_EQ(cell(db, "select money from gameInfo"), 14500);
    EXPECT_EQ(cell(db, "select awpNo from gameInfo"), 1);
    EXPECT_EQ(cell(db, "select currentLevel from gameInfo"), 1);
    EXPECT_EQ(cell(db, "select hasBuy from weaponInfo where weaponNo=1"), 1);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

}  // namespace
