// A game played through the window's input path (SDL mouse and key events,
// translated as the window does) and recorded with the runner's recorder
// replays headless exactly: the same trace, the same save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../sdl/SdlEvents.h"
#include "DesktopRun.h"
#include "GameHarness.h"
#include "Recorder.h"
#include "SdlInput.h"

namespace {

using sdltest::key;
using sdltest::mouseButton;
using sdltest::mouseMotion;

constexpr long kSeed = 11;

// The save's rows, as one text, to compare two saves.
std::string saveText(const std::string& dbPath) {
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

class WindowPlayer {
public:
    WindowPlayer(GameHarness& h, Recorder& recorder) : h_(h), recorder_(recorder) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h_.step(1);
            recorder_.frameDone();
        }
    }
    void send(const SDL_Event& e) { input_.handle(e, {800, 480}); }
    // Window pixels: origin top-left, y down.
    void click(int x, int y) {
        send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        frames(1);
        send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    }
    void drag(int x0, int y0, int x1, int y1, int steps) {
        send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x0, y0));
        for (int i = 1; i <= steps; ++i) {
            send(mouseMotion(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
            if (i % 2 == 0) frames(1);  // some moves in the same frame, some in the next
        }
        send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x1, y1));
    }

private:
    GameHarness& h_;
    Recorder& recorder_;
    engine::sdl::InputTranslator input_{
        {[this] { recorder_.enterBackground(); }, [this] { recorder_.enterForeground(); }}};
};

TEST(Recording, AGameThroughDesktopInputReplaysHeadlessWithTheSameTraceAndSave) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    GameHarness h(kSeed);
    // A save that carries the first machine gun, made the way the game makes one.
    {
        DesktopRun maker;
        ASSERT_EQ(maker.run("--seed 1 --script /dev/null 2>/dev/null"), 0);
        std::filesystem::copy_file(maker.dbPath(), h.dbPath());
    }
    h.sqlExec("update gameInfo set machineGunNo=2, level=3");
    h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=2");

    const std::string recording = h.dataDir() + "game.txt";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(recording, {h.dataDir(), kSeed, 1}, error)) << error;
    h.launch(1);
    recorder.attach();
    WindowPlayer player(h, recorder);
    player.frames(30);
    player.drag(400, 180, 300, 220, 9);  // aim
    player.click(740, 420);              // the fire button: one bullet
    player.frames(20);
    player.send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 740, 420));  // a burst
    player.frames(40);
    player.send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 740, 420));
    player.drag(500, 200, 640, 150, 12);
    player.click(740, 420);
    player.send(key(SDLK_ESCAPE));  // the pause menu, and on again
    player.frames(10);
    player.click(400, 240);
    player.frames(60);
    player.click(720, 320);  // reload
    player.frames(120);
    recorder.close();
    const std::vector<std::string> played = h.trace();
    const std::string playedSave = saveText(h.dbPath());

    DesktopRun replay;
    for (const auto& file : std::filesystem::directory_iterator(Recorder::saveCopyDir(recording)))
        std::filesystem::copy_file(file.path(), replay.dataDir() + "/" + file.path().filename().string());
    ASSERT_EQ(replay.run("--seed " + std::to_string(kSeed) + " --level 1 --script " + recording + " 2>/dev/null"), 0)
        << replay.command();
    EXPECT_EQ(replay.lines(), played);
    EXPECT_EQ(saveText(replay.dbPath()), playedSave);
    EXPECT_EQ(playedSave.find("2 2 1 120 \n"), std::string::npos) << "no bullet was fired";
}

}  // namespace
