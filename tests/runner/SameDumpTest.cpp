// The runner's --headless and the test harness are one world: the same
// script and seed give the same dump, label boxes included (both measure text
// with the real fonts).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DesktopRun.h"
#include "GameHarness.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SameDump, TheRunnerAndTheHarnessDumpTheSameBattle) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    DesktopRun run;
    ASSERT_FALSE(run.dataDir().empty());
    const std::string script = run.dataDir() + "/script.txt", dump = run.dataDir() + "/dump.json";
    // A drag, so the crosshair and the labels have moved off their first places.
    std::ofstream(script) << "wait 1.5\ndown 1 400 300\nmove 1 420 310\nup 1 420 310\nframes 3\ndump " << dump << "\n";
    ASSERT_EQ(run.run("--seed 7 --level 1 --script " + script + " 2>/dev/null"), 0) << run.command();

    GameHarness h(7);
    h.launch(1);
    h.wait(1.5);
    h.down(1, {400, 300});
    h.move(1, {420, 310});
    h.up(1, {420, 310});
    h.step(3);
    const std::string ours = engine::dumpTree(h.runningScene(), true) + "\n";
    ASSERT_NE(ours.find("\"role\": \"timeLabel\""), std::string::npos);
    EXPECT_EQ(readFile(dump), ours);
}

}  // namespace
