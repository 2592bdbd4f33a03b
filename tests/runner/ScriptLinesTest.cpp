// Script lines whose numbers lie outside their stated ranges are refused with
// the line number, like any malformed line; the edges of each range pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DesktopRun.h"

namespace {

struct Line {
    const char* text;
    const char* why;  // what the runner says about it
};

class RefusedScriptLine : public ::testing::TestWithParam<Line> {};

bool saidSomewhere(const DesktopRun& run, const std::string& text) {
    for (const std::string& line : run.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_P(RefusedScriptLine, StopsTheScriptWithItsLineNumber) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    DesktopRun run;
    ASSERT_FALSE(run.dataDir().empty());
    const std::string script = run.dataDir() + "/script.txt";
    std::ofstream(script) << "frames 1\n" << GetParam().text << "\nframes 1\n";
    EXPECT_NE(run.run("--seed 1 --level 1 --script " + script + " 2>&1"), 0) << run.command();
    EXPECT_TRUE(saidSomewhere(run, std::string("script line 2: ") + GetParam().why)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    ScriptLines, RefusedScriptLine,
    ::testing::Values(Line{"wait 1e17", "wait needs seconds"}, Line{"wait 86400.1", "wait needs seconds"},
                      Line{"wait -0.5", "wait needs seconds"}, Line{"frames 1e19", "frames needs a count"},
                      Line{"frames 5184001", "frames needs a count"}, Line{"frames -1", "frames needs a count"},
                      Line{"frames 2.5", "frames needs a count"}, Line{"down 4294967295 10 10", "touch id"},
                      Line{"down -1 10 10", "touch id"}, Line{"up 10 10 10", "touch id"},
                      Line{"cancel 1.5 10 10", "touch id"}, Line{"move 1 100001 10", "bad coordinates"},
                      Line{"tap 10 -1e300", "bad coordinates"}, Line{"tap nan 10", "bad coordinates"}));

TEST(ScriptLines, TheEdgesOfEachRangeAreAccepted) {
    if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
    DesktopRun run;
    ASSERT_FALSE(run.dataDir().empty());
    const std::string script = run.dataDir() + "/script.txt";
    std::ofstream(script) << "wait 0\nframes 0\ndown 0 -100000 100000\nmove 0 100000 -100000\nup 0 0 0\n"
                          << "down 9 10 10\ncancel 9 10 10\ntap 400 240\n";
    EXPECT_EQ(run.run("--seed 1 --level 1 --script " + script + " 2>&1"), 0) << run.command();
}

}  // namespace
