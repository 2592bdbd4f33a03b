// The game in a real browser: headless Chromium with software WebGL 1.0 plays
// the page (build-web/build/page) from runner scripts, its touches and keys
// sent as the browser's own input events (tests/web/drive.js). What the page
// shows, traces and saves is held to the desktop's, and its console must
// stay free of errors and WebGL complaints over every run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "DesktopRun.h"
#include "PictureMatch.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = DUNMARROW_SOURCE_DIR;
const fs::path kPage = DUNMARROW_WEB_PAGE;

struct PageRun {
    int status = -1;
    std::vector<std::string> trace;
    std::vector<std::string> console;
    std::vector<std::string> problems;  // the driver's own failures
};

// Console lines no run may have: any error or warning, and anything WebGL says.
std::vector<std::string> complaints(const PageRun& run) {
    std::vector<std::string> bad;
    for (const std::string& line : run.console)
        if (line.rfind("error:", 0) == 0 || line.rfind("warning:", 0) == 0 || line.find("WebGL") != std::string::npos)
            bad.push_back(line);
    return bad;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kPage / "dunmarrow-web.wasm")) GTEST_SKIP() << "no page at " << kPage;
        dir_ = fs::temp_directory_path() / ("dunmarrow-browser-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "save");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_, ignored);
    }

    // The level-1 save of the scenario scripts: machine gun 2, 450 bullets.
    void armSave() {
        ASSERT_TRUE(battletest::writeSave((dir_ / "save" / "User.db").string(), battletest::machineGunner()));
    }

    PageRun play(const std::string& script, const std::string& query, bool withSave, bool webAudio = true) {
        const fs::path file = dir_ / "page-script.txt";
        std::ofstream(file) << script;
        std::string command = std::string(webAudio ? "" : "DUNMARROW_DRIVE_NO_WEB_AUDIO=1 ") + "node " +
                              (kSource / "tests/web/drive.js").string() + " " + kPage.string() + " " + file.string() +
                              " " + dir_.string() + " '" + query + "'";
        if (withSave) command += " " + (dir_ / "save").string();
        PageRun run;
        FILE* out = popen((command + " 2>&1").c_str(), "r");
        if (!out) return run;
        char chunk[4096];
        std::string line;
        while (fgets(chunk, sizeof chunk, out)) {
            line += chunk;
            if (line.back() != '\n') continue;
            line.pop_back();
            if (line.rfind("console ", 0) == 0)
                run.console.push_back(line.substr(8));
            else if (line.rfind("drive: ", 0) == 0)
                run.problems.push_back(line);
            else if (!line.empty() && line[0] != '{')
                run.trace.push_back(line);
            line.clear();
        }
        run.status = pclose(out);
        return run;
    }

    // The same script on the desktop program, drawing with its GLES 2.0 renderer.
    void desktop(DesktopRun& run, const std::string& script, const std::string& options) {
        const fs::path file = dir_ / "desktop-script.txt";
        std::ofstream(file) << script;
        EXPECT_TRUE(battletest::writeSave(run.dbPath(), battletest::machineGunner()));
        EXPECT_EQ(run.run("--seed 7 --renderer gles2 " + options + " --script " + file.string()), 0) << run.command();
    }

    static void expectCleanRun(const PageRun& run) {
        EXPECT_EQ(run.status, 0) << joined(run.problems) << joined(run.console);
        EXPECT_TRUE(run.problems.empty()) << joined(run.problems);
        EXPECT_TRUE(complaints(run).empty()) << joined(complaints(run));
    }

    fs::path dir_;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The desktop's trace, without the lines only its window or its stderr has.
std::vector<std::string> traceOf(const DesktopRun& run) {
    std::vector<std::string> trace;
    for (const std::string& line : run.lines())
        if (!line.empty() && line[0] != '{') trace.push_back(line);
    return trace;
}

TEST_F(Browser, ShowsTheOpeningScreenTheShopAndABattleAsTheDesktopDoes) {
    armSave();
    struct Moment {
        const char* name;
        const char* options;  // the desktop's; the page's query says the same
        const char* query;
        const char* script;  // up to the moment
    };
    const Moment moments[] = {
        {"opening", "", "seed=7", "wait 1.5\n"},
        {"shop", "", "seed=7", "wait 1.5\ntap 530 50\nframes 2\n"},
        {"battle", "--level 1", "seed=7&level=1", "wait 1\ndown 1 400 300\nmove 1 430 280\nframes 3\n"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const std::string page = std::string(m.name) + "-page.png",
                          desk = (dir_ / (std::string(m.name) + "-desktop.png")).string();
        const PageRun run = play(std::string(m.script) + "screenshot " + page + "\n", m.query, true);
        expectCleanRun(run);
        DesktopRun reference;
        desktop(reference, std::string(m.script) + "screenshot " + desk + "\nquit\n", m.options);
        const picturematch::Picture a((dir_ / page).string()), b(desk);
        ASSERT_FALSE(a.rgb.empty()) << page;
        ASSERT_FALSE(b.rgb.empty()) << desk;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const picturematch::Comparison c = picturematch::compare(a, b);
        EXPECT_TRUE(c.matches()) << c.share * 100 << "% of the pixels differ, " << c.worstTile * 100
                                 << "% of the tile at (" << c.tileX << ", " << c.tileY << ") from the top left; see "
                                 << dir_;
    }
}

// Played twice: with the browser's own input events, and as the benchmark
// plays it (every frame drawn and timed, the fingers handed to the page in
// runs), which must be the same game to be worth timing.
TEST_F(Browser, PlaysLevelOneToAWinWithTheHeadlessRunnersTrace) {
    armSave();
    const std::string script = readFile(kSource / "tests/rooms/scripts/level1_won.txt");
    DesktopRun desk;
    desktop(desk, script, "--level 1");
    const std::vector<std::string> expected = traceOf(desk);
    EXPECT_NE(std::find(expected.begin(), expected.end(), "status 8"), expected.end()) << "the desktop did not win";
    for (const std::string mode : {"", "timed\n"}) {
        SCOPED_TRACE(mode.empty() ? "input events" : "timed");
        const PageRun page = play(mode + script, "seed=7&level=1", true);
        expectCleanRun(page);
        EXPECT_EQ(joined(page.trace), joined(expected));
    }
}

// The victory's unlocked level and award are in the save the reloaded page
// reads back out of the browser's storage.
TEST_F(Browser, KeepsTheSaveOverAReload) {
    armSave();
    const std::string script = readFile(kSource / "tests/rooms/scripts/level1_won.txt");
    const std::string afterWin = script.substr(0, script.rfind("quit")) + "reload seed=7\nwait 1\nsave User.db\n";
    const PageRun run = play(afterWin, "seed=7&level=1", true);
    expectCleanRun(run);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "User.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select level, money from gameInfo where ID=1", -1, &row, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(row, 0), 2) << "level 2 unlocked";
    EXPECT_GT(sqlite3_column_int(row, 1), 20000) << "the award paid";
    sqlite3_finalize(row);
    sqlite3_close(db);
    // The second page greets a known player: the opening screen, not the story.
    const auto has = [&](const char* line) {
        return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
    };
    EXPECT_TRUE(has("scene LSOpeningViewLayer")) << joined(run.trace);
    EXPECT_FALSE(has("scene HelloWorld")) << joined(run.trace);
}

TEST_F(Browser, HidingThePagePausesTheBattleAndItsMusic) {
    armSave();
    const std::string checkMusic = "check music dunmarrow.audio.settled().then(() => dunmarrow.audio.musicPlaying())\n";
    const PageRun run =
        play("tap 400 300\nwait 2\ndump before.json\n" + checkMusic + "background\nwait 3\ndump hidden.json\n" +
                 checkMusic + "foreground\nwait 2\ndump after.json\n" + checkMusic,
             "seed=7&level=1", true);
    expectCleanRun(run);
    const auto timeLeft = [&](const char* file) {
        const std::string dump = readFile(dir_ / file);
        const std::size_t at = dump.find("\"timeLeft\":");
        return at == std::string::npos ? -1 : std::stoi(dump.substr(at + 11));
    };
    EXPECT_EQ(timeLeft("hidden.json"), timeLeft("before.json")) << "the countdown ran while hidden";
    EXPECT_LT(timeLeft("after.json"), timeLeft("hidden.json")) << "the countdown did not go on";
    const std::vector<std::string> checks = {"check music true", "check music false", "check music true"};
    std::vector<std::string> seen;
    for (const std::string& line : run.trace)
        if (line.rfind("check ", 0) == 0) seen.push_back(line);
    EXPECT_EQ(seen, checks);
    const auto pause = std::find(run.trace.begin(), run.trace.end(), "music pause");
    ASSERT_NE(pause, run.trace.end()) << joined(run.trace);
    EXPECT_NE(std::find(pause, run.trace.end(), "music resume"), run.trace.end()) << joined(run.trace);
}

// A browser without Web Audio: one line says so, the game plays on silently.
TEST_F(Browser, PlaysOnSilentlyWithoutWebAudio) {
    armSave();
    const PageRun run =
        play("tap 400 300\nwait 1\ntap 740 60\nwait 1\ntap 740 60\nwait 1\n", "seed=7&level=1", true, false);
    expectCleanRun(run);
    const auto refused = std::count_if(run.console.begin(), run.console.end(), [](const std::string& line) {
        return line.find("sound is off") != std::string::npos;
    });
    EXPECT_EQ(refused, 1) << joined(run.console);
    EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), "effect MachineGun12.mp3"), run.trace.end())
        << joined(run.trace);
}

TEST_F(Browser, DrawsTheSamePixelsAfterItsContextIsLostAndRestored) {
    armSave();
    const PageRun run =
        play("wait 1\nscreenshot before.png\nlosecontext\nscreenshot after.png\n", "seed=7&level=1", true);
    expectCleanRun(run);
    const picturematch::Picture a((dir_ / "before.png").string()), b((dir_ / "after.png").string());
    ASSERT_FALSE(a.rgb.empty());
    ASSERT_FALSE(b.rgb.empty());
    EXPECT_TRUE(a.rgb == b.rgb) << "see " << dir_;
}

}  // namespace
