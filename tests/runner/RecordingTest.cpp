// A game played through the window's input path (SDL mouse and key events,
// translated as the window does) and recorded with the runner's recorder
// replays headless exactly, by the command its header gives: the same trace,
// the same save, the same scene at the end. A recording whose game was
// killed or stopped by a signal ends where the game did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../sdl/SdlEvents.h"
#include "DesktopRun.h"
#include "GameHarness.h"
#include "Recorder.h"
#include "Replays.h"
#include "SdlInput.h"

extern char** environ;

namespace {

using Json = nlohmann::json;
using replays::saveText;
using sdltest::key;
using sdltest::mouseButton;
using sdltest::mouseMotion;
using sdltest::windowEvent;

constexpr long kSeed = 11;

// Commits `statements` the way a killed game leaves its last change: in the
// write-ahead log only, not yet in the database file.
void changeOnlyInTheLog(const std::string& dbPath, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string all = "pragma wal_autocheckpoint=0; " + statements;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The last dump a run printed (dump -).
Json lastDump(const std::vector<std::string>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (!line->empty() && line->front() == '{') return Json::parse(*line);
    return {};
}

class WindowPlayer {
public:
    WindowPlayer(GameHarness& h, Recorder& recorder) : h_(h), recorder_(recorder) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h_.step(1);
            recorder_.frameDone();
        }
        played_ += n;
    }
    long framesPlayed() const { return played_; }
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
    long played_ = 0;
    // As the window's callbacks do: recorded, then told to the game.
    engine::sdl::InputTranslator input_{{[this] {
                                             recorder_.enterBackground();
                                             h_.enterBackground();
                                         },
                                         [this] {
                                             recorder_.enterForeground();
                                             h_.enterForeground();
                                         }}};
};

TEST(Recording, AGameThroughDesktopInputReplaysByItsHeaderWithTheSameTraceSaveAndScene) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    GameHarness h(kSeed);
    // A save made the way the game makes one, then armed with the first
    // machine gun by a game that was killed: that change is only in the log.
    {
        DesktopRun maker;
        ASSERT_EQ(maker.run("--seed 1 --script /dev/null 2>/dev/null"), 0);
        std::filesystem::copy_file(maker.dbPath(), h.dbPath());
    }
    changeOnlyInTheLog(h.dbPath(),
                       "update gameInfo set machineGunNo=2, level=3;"
                       "update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=2");
    std::error_code ec;
    ASSERT_GT(std::filesystem::file_size(h.dbPath() + "-wal", ec), 0u) << "the change should wait in the log";

    const std::string recording = h.dataDir() + "game.txt";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(recording, {h.dataDir(), DesktopRun::program(), kSeed, 1}, error)) << error;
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
    // The pause menu again; its Continue pressed, and the press taken away
    // by a trip to the background: the menu stays.
    player.send(key(SDLK_ESCAPE));
    player.frames(10);
    player.send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 240));
    player.frames(3);
    player.send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    player.frames(20);
    player.send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    player.frames(10);
    ASSERT_NE(engine::dumpTree(h.runningScene(), false).find("\"LSGameMenu\""), std::string::npos)
        << "a cancelled press on Continue leaves the menu open";
    player.click(400, 240);
    player.frames(60);
    player.frames(121);
    player.click(720, 320);  // reload, and stop while its timer runs: every frame shows
    player.frames(20);
    recorder.close();
    EXPECT_EQ(replays::framesIn(recording).total, player.framesPlayed());
    const std::vector<std::string> played = h.trace();
    const std::string playedSave = saveText(h.dbPath());
    const Json playedScene = Json::parse(engine::dumpTree(h.runningScene(), true));
    EXPECT_EQ(playedSave.find("2 2 1 120 \n"), std::string::npos) << "no bullet was fired";

    std::ofstream(recording, std::ios::app) << "dump " << h.dataDir() << "replayed.json\n";
    for (int round = 1; round <= 2; ++round) {  // the same however often
        DesktopRun replay;
        ASSERT_EQ(replays::replayByHeader(replay, recording), 0) << replay.command();
        EXPECT_EQ(replay.lines(), played) << "replay " << round;
        EXPECT_EQ(saveText(replays::replayDataDir(replay) + "/User.db"), playedSave) << "replay " << round;
        std::ifstream dumped(h.dataDir() + "replayed.json");
        EXPECT_EQ(Json::parse(dumped, nullptr, false), playedScene) << "replay " << round;
    }
}

// The program recording a headless game fed line by line through a pipe, so
// that the test decides when it stops.
class RecordingChild {
public:
    RecordingChild(const DesktopRun& run, const std::string& recording) {
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // the sanitizer's report of the crash
        for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> args = {DesktopRun::program(),
                                         "--headless",
                                         "--trace",
                                         "--data-dir",
                                         run.dataDir(),
                                         "--seed",
                                         "3",
                                         "--level",
                                         "1",
                                         "--record",
                                         recording,
                                         "--script",
                                         "-"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toGame_ = in[1];
        fromGame_ = fdopen(out[0], "r");
    }
    ~RecordingChild() {
        if (pid_ > 0) stop(SIGKILL);
        if (toGame_ >= 0) close(toGame_);
        if (fromGame_) fclose(fromGame_);
    }
    RecordingChild(const RecordingChild&) = delete;
    RecordingChild& operator=(const RecordingChild&) = delete;

    bool started() const { return pid_ > 0 && fromGame_ != nullptr; }
    void send(const std::string& lines) const {
        EXPECT_EQ(write(toGame_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Reads what the game prints up to its next dump, which it gives.
    Json nextDump() {
        char chunk[4096];
        std::string line;
        while (fgets(chunk, sizeof chunk, fromGame_)) {
            line += chunk;
            if (line.back() != '\n') continue;
            if (line.front() == '{') return Json::parse(line);
            line.clear();
        }
        return {};
    }
    // Sends `signal` and waits for the program to end; its wait status.
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    FILE* fromGame_ = nullptr;
};

struct Cut {
    int signal;
    const char* name;
    const char* idle;  // the seconds played without input before the signal
};

class RecordingCutShort : public ::testing::TestWithParam<Cut> {};

// A signal the program can catch writes every frame played; a kill loses at
// most the last second.
TEST_P(RecordingCutShort, ReplaysToWhereTheGameEnded) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    const Cut cut = GetParam();
    DesktopRun run;
    const std::string recording = run.dataDir() + "/game.txt";
    Json played;
    {
        RecordingChild game(run, recording);
        ASSERT_TRUE(game.started());
        game.send(std::string("frames 30\ntap 400 240\nwait ") + cut.idle + "\ndump -\n");
        played = game.nextDump();
        ASSERT_FALSE(played.is_null()) << "the game ended before its dump";
        const int status = game.stop(cut.signal);
        EXPECT_TRUE(WIFSIGNALED(status) || WIFEXITED(status)) << status;
    }
    const long playedFrames = 30 + 1 + std::lround(std::stod(cut.idle) * 60);
    const replays::Frames recorded = replays::framesIn(recording);
    if (cut.signal == SIGKILL) {
        EXPECT_LE(recorded.total, playedFrames);
        EXPECT_GT(recorded.total, playedFrames - Recorder::kFramesPerWrite);
    } else {
        EXPECT_EQ(recorded.total, playedFrames);
    }

    std::ofstream(recording, std::ios::app) << "dump -\n";
    DesktopRun replay;
    ASSERT_EQ(replays::replayByHeader(replay, recording), 0) << replay.command();
    const Json replayed = lastDump(replay.lines());
    ASSERT_FALSE(replayed.is_null());
    if (cut.signal == SIGKILL) {
        auto timeLeft = [](const Json& scene) {
            for (const Json& child : scene["children"])
                if (child.value("name", std::string()) == "LSGameViewLayer")
                    return child["state"]["timeLeft"].get<int>();
            return -1000;
        };
        EXPECT_NEAR(timeLeft(replayed), timeLeft(played), 1) << "within a second of the kill";
    } else {
        EXPECT_EQ(replayed, played);
    }
}

INSTANTIATE_TEST_SUITE_P(Recording, RecordingCutShort,
                         ::testing::Values(Cut{SIGKILL, "Kill", "10.5"}, Cut{SIGTERM, "Term", "0.5"},
                                           Cut{SIGINT, "Interrupt", "0.5"}, Cut{SIGSEGV, "Crash", "0.5"}),
                         [](const ::testing::TestParamInfo<Cut>& test) { return std::string(test.param.name); });

}  // namespace
