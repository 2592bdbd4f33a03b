// Script lines whose numbers lie outside their stated ranges are refused with
// the line number, like any malformed line; the edges of each range pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DesktopRun.h"
#include "ScriptRunner.h"

namespace {

struct Line {
    const char* text;
    const char* why;  // what the runner says about it; null where the line is accepted
};

// Each range's edges and a step beyond them. The upper edges are a day of
// game time, so they are read here but not run.
const std::vector<Line> kLines = {
    {"wait 1e17", "wait needs seconds"},
    {"wait 86400.1", "wait needs seconds"},
    {"wait 86400.02", "wait needs seconds"},
    {"wait 86400", nullptr},
    {"wait -0.5", "wait needs seconds"},
    {"frames 1e19", "frames needs a count"},
    {"frames 5184001", "frames needs a count"},
    {"frames 5184000", nullptr},
    {"frames -1", "frames needs a count"},
    {"frames 2.5", "frames needs a count"},
    {"down 4294967295 10 10", "touch id"},
    {"down -1 10 10", "touch id"},
    {"up 10 10 10", "touch id"},
    {"up 9 10 10", nullptr},
    {"cancel 1.5 10 10", "touch id"},
    {"move 1 100001 10", "bad coordinates"},
    {"move 1 100000 -100000", nullptr},
    {"tap 100000.5 0", "bad coordinates"},
    {"tap -100000 100000", nullptr},
    {"tap 10 -1e300", "bad coordinates"},
    {"tap nan 10", "bad coordinates"},
};

std::vector<Line> refusedLines() {
    std::vector<Line> refused;
    for (const Line& line : kLines)
        if (line.why) refused.push_back(line);
    return refused;
}

class ScriptLineRange : public ::testing::TestWithParam<Line> {};

TEST_P(ScriptLineRange, IsAcceptedOrRefusedAsItIsRead) {
    std::string error;
    const bool accepted = ScriptRunner::parse(GetParam().text, error).has_value();
    if (GetParam().why) {
        EXPECT_FALSE(accepted) << GetParam().text;
        EXPECT_NE(error.find(GetParam().why), std::string::npos) << GetParam().text << ": " << error;
    } else {
        EXPECT_TRUE(accepted) << GetParam().text << ": " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(ScriptLines, ScriptLineRange, ::testing::ValuesIn(kLines));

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

INSTANTIATE_TEST_SUITE_P(ScriptLines, RefusedScriptLine, ::testing::ValuesIn(refusedLines()));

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
