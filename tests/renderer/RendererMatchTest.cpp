// Every screen drawn by the GLES 2.0 renderer and by the software renderer,
// from the same script, seed and save, through the desktop runner
// (`--headless --renderer gles2|software`), must agree pixel for pixel
// within a small tolerance. Anti-aliased edges, linear against nearest
// sampling and blending rounding differ a little and everywhere; a missing,
// flipped, misplaced or wrongly faded picture, or a clip that leaks, differs
// a lot in one place, which the tile test catches even for a small icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "DesktopRun.h"
#include "PictureMatch.h"

namespace {

using picturematch::compare;
using picturematch::Comparison;
using picturematch::Picture;

// A journey through the game: its options, its save, and a script whose
// "shot NAME" lines become screenshots.
struct Journey {
    const char* name;
    const char* options;  // beside --seed 7 and --renderer
    bool armed;           // a save owning every gun, every level open
    std::string script;
};

battletest::Loadout everyGun() {
    battletest::Loadout l;
    l.awpNo = 1;
    l.machineGunNo = 2;
    l.pistolNo = 3;
    l.grenades = 20;
    l.highestLevel = 20;
    return l;
}

std::string roomScript(const char* file) {
    std::ifstream in(std::string(DUNMARROW_SOURCE_DIR) + "/tests/rooms/scripts/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level 1 won through the rooms: the field while the first dead fade out,
// the first room entered, and the victory screen at the end.
std::string roomsAndVictory() {
    std::string script = roomScript("level1_won.txt");
    const std::string pause = "frames 435\n";
    if (const std::size_t at = script.find(pause); at != std::string::npos)
        script.replace(at, pause.size(), "frames 80\nshot fading\nframes 355\n");
    const std::string firstDoor = "tap 575.317139 267\nframes 12\n";
    const std::size_t at = script.find(firstDoor);
    if (at != std::string::npos) script.insert(at + firstDoor.size(), "shot room\n");
    script.insert(script.rfind("quit"), "shot victory\n");
    return script;
}

std::string failure() {
    std::string script = roomScript("level1_lost_by_time.txt");
    script.insert(script.rfind("quit"), "shot failure\n");
    return script;
}

// Every weapon in hand (pistol, machine gun, sniper rifle, grenades), then
// the pause menu.
constexpr const char* kEveryWeapon =
    "wait 1\nshot pistol\n"
    "tap 635 45\nwait 1\nshot machinegun\n"
    "tap 635 45\nwait 1\nshot sniper\n"
    "tap 635 45\nwait 1\nshot grenade\n"
    "tap 400 458\nframes 2\nshot pause\n";

const Journey kJourneys[] = {
    {"NewPlayer", "", false, "wait 2\nshot story\ntap 400 240\nwait 1.2\nshot opening\n"},
    {"Lobby", "", true, "wait 1.5\ntap 550 250\nframes 2\nshot lobby\n"},
    {"Shop", "", true, "wait 1.5\ntap 530 50\nframes 2\nshot shop\n"},
    {"Settings", "", true, "wait 1.5\ntap 670 50\nframes 2\nshot settings\n"},
    {"LevelOne", "--level 1", true, kEveryWeapon},
    {"LevelTen", "--level 10", true, kEveryWeapon},
    {"GrenadeBurst", "--level 1", true,
     "wait 1\ntap 635 45\ntap 635 45\ntap 635 45\nwait 1\ntap 740 60\nwait 0.9\nshot burst-early\nwait 0.25\n"
     "shot burst\n"},
    {"RoomsAndVictory", "--level 1", false, roomsAndVictory()},
    {"Failure", "--level 1", false, failure()},
};

std::vector<std::string> shotNames(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("shot ", 0) == 0) names.push_back(line.substr(5));
    return names;
}

std::string withScreenshots(const std::string& script, const std::string& dir, const std::string& renderer) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("quit", 0) == 0) continue;
        if (line.rfind("shot ", 0) == 0)
            out.append("screenshot ")
                .append(dir)
                .append("/")
                .append(renderer)
                .append("-")
                .append(line.substr(5))
                .append(".png\n");
        else
            out.append(line).append("\n");
    }
    return out + "quit\n";
}

class RendererMatch : public ::testing::TestWithParam<Journey> {
protected:
    void SetUp() override {
        if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
        dir_ = std::filesystem::temp_directory_path() /
               ("dunmarrow-renderers-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure() && !dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    void play(const std::string& renderer) {
        const Journey& j = GetParam();
        const std::string script = (dir_ / (renderer + ".txt")).string();
        std::ofstream(script) << withScreenshots(j.script, dir_.string(), renderer);
        DesktopRun run;
        ASSERT_FALSE(run.dataDir().empty());
        if (j.armed) {
            ASSERT_TRUE(battletest::writeSave(run.dbPath(), everyGun()));
        } else if (std::string(j.options).find("--level") != std::string::npos) {
            ASSERT_TRUE(battletest::writeSave(run.dbPath(), battletest::machineGunner()));
        }
        ASSERT_EQ(run.run(std::string("--seed 7 ") + j.options + " --renderer " + renderer + " --script " + script), 0)
            << run.command();
    }

    std::filesystem::path dir_;
};

TEST_P(RendererMatch, EveryScreenAgreesWithTheSoftwareRenderer) {
    ASSERT_NO_FATAL_FAILURE(play("software"));
    ASSERT_NO_FATAL_FAILURE(play("gles2"));
    for (const std::string& shot : shotNames(GetParam().script)) {
        const std::string soft = (dir_ / ("software-" + shot + ".png")).string();
        const std::string gles = (dir_ / ("gles2-" + shot + ".png")).string();
        const Picture a(soft), b(gles);
        ASSERT_FALSE(a.rgb.empty()) << soft;
        ASSERT_FALSE(b.rgb.empty()) << gles;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const Comparison c = compare(a, b);
        EXPECT_TRUE(c.matches()) << shot << ": " << c.share * 100 << "% of the pixels differ, " << c.worstTile * 100
                                 << "% of the tile at (" << c.tileX << ", " << c.tileY << ") from the top left; see "
                                 << soft << " and " << gles;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RendererMatch, ::testing::ValuesIn(kJourneys),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
