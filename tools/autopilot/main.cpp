// The autopilot's program: plays levels headless with each profile and seed
// and writes the balance report.
//   dunmarrow_autopilot [--levels A-B] [--seeds N,N,...] [--assets DIR] [--report FILE] [--replays DIR]
// Every level unless --levels says otherwise. The games' log lines are kept
// off standard error unless DUNMARROW_AUTOPILOT_GAME_LOG is set.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "BalanceReport.h"
#include "GameSession.h"
#include "engine/Log.h"
#include "tables/LevelCount.h"

namespace {

struct Settings {
    int firstLevel = 1, lastLevel = kLevelCount;
    std::vector<long> seeds = {1, 2, 3};
    std::string assetDir;
    std::string report;
    std::string replays;  // a folder for each game's script, or empty
};

std::string programDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--levels") {
            const auto dash = value.find('-');
            s.firstLevel = std::stoi(value.substr(0, dash));
            s.lastLevel = dash == std::string::npos ? s.firstLevel : std::stoi(value.substr(dash + 1));
        } else if (arg == "--seeds") {
            s.seeds.clear();
            std::istringstream in(value);
            for (std::string n; std::getline(in, n, ',');) s.seeds.push_back(std::stol(n));
        } else if (arg == "--assets") {
            s.assetDir = value;
        } else if (arg == "--report") {
            s.report = value;
        } else if (arg == "--replays") {
            s.replays = value;
        } else {
            return false;
        }
    }
    return (argc % 2) == 1 && s.firstLevel >= 1 && s.lastLevel <= kLevelCount && s.firstLevel <= s.lastLevel &&
           !s.seeds.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    try {
        if (!parse(argc, argv, settings)) {
            std::cerr
                << "usage: dunmarrow_autopilot [--levels A-B] [--seeds N,N,...] [--assets DIR] [--report FILE] [--replays DIR]\n";
            return 2;
        }
    } catch (const std::exception&) {
        std::cerr << "dunmarrow_autopilot: levels and seeds are whole numbers\n";
        return 2;
    }
    // The games' own log lines (a weapon made, a level's music) would drown
    // the autopilot's; they stay one variable away for whoever debugs a game.
    if (std::getenv("DUNMARROW_AUTOPILOT_GAME_LOG") == nullptr)
        engine::setLogOutput([](engine::LogPriority, const std::string&) {});
    if (settings.assetDir.empty()) settings.assetDir = programDir() + "/../../assets";
    BalanceReport report;
    int lost = 0;
    for (const Profile& profile : {bestGearProfile(), machineGunProfile(), humanPaceProfile()})
        for (int level = settings.firstLevel; level <= settings.lastLevel; ++level)
            for (const long seed : settings.seeds) {
                GameSession game(settings.assetDir, seed, level, profile.gear);
                const GameResult r = Autopilot(game, profile, seed).play(level);
                report.add(r);
                if (!settings.replays.empty()) {
                    std::filesystem::create_directories(settings.replays);
                    game.writeReplay(settings.replays + "/level" + std::to_string(level) + "-" +
                                     profile.name.substr(0, profile.name.find(' ')) + "-seed" + std::to_string(seed) +
                                     ".txt");
                }
                if (!r.won) ++lost;
                std::cout << "level " << level << ", " << profile.name << ", seed " << seed << ": " << r.ending
                          << " in " << r.secondsUsed << " s" << std::endl;
            }
    const std::string text = report.markdown("./run balance");
    if (settings.report.empty()) {
        std::cout << text;
    } else {
        std::ofstream out(settings.report);
        out << text;
        if (!out) {
            std::cerr << "dunmarrow_autopilot: cannot write " << settings.report << "\n";
            return 1;
        }
        std::cout << "wrote " << settings.report << " (" << lost << " of " << report.results().size()
                  << " games lost)\n";
    }
    return 0;
}
