// Launch to first frame, measured from outside: the game (the opening screen,
// and straight into the battle with --level 1) side by side with a bare SDL
// program that opens a window of the same size and presents one frame. Each
// is started in turn, 10 times, on a virtual X display of its own (Xvfb); a
// run's time goes from starting the process to its "first frame shown" line.
// Prints the medians and the game's ratios to the bare program (goal: at
// most 1.5).
//
// Arguments: [runs] (default 10). Needs Xvfb; says so and exits 0 without it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts `argv` with stderr on a pipe; waits for a line holding `marker`.
// Milliseconds from the start to that line, or a negative number.
double timeToLine(const std::vector<std::string>& args, const std::string& marker) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    double ms = -1;
    if (rc == 0) {
        std::string seen;
        char buf[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) {
            seen.append(buf, static_cast<std::size_t>(n));
            if (ms < 0 && seen.find(marker) != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(pipeFds[0]);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Xvfb on a display it picks itself (a number chosen here can belong to
// another server of the machine), kept up while clients come and go; it
// writes the number once it accepts connections. The display (":N"), or empty
// when the server did not come up within 10 s.
std::string startXvfb(pid_t& pid, const std::string& logPath) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    if (rc == 0) {
        pollfd ready{fds[0], POLLIN, 0};
        char buf[32];
        ssize_t n = 0;
        while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0 &&
               (n = read(fds[0], buf, sizeof buf)) > 0)
            number.append(buf, static_cast<std::size_t>(n));
    } else {
        pid = 0;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
    return ":" + number;
}

bool onPath(const char* program) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!onPath("Xvfb")) {
        std::printf("launch: no Xvfb, skipped\n");
        return 0;
    }
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string game = (here.parent_path() / "dunmarrow").string();
    const std::string bare = (here / "bare_window").string();

    // A display of our own, and a save of our own (the story already seen).
    std::string dataDir = (std::filesystem::temp_directory_path() / "dunmarrow-launch-XXXXXX").string();
    if (mkdtemp(dataDir.data()) == nullptr) return 1;
    const std::string xvfbLog = dataDir + "/xvfb.txt";
    pid_t xvfb = 0;
    const std::string display = startXvfb(xvfb, xvfbLog);
    if (display.empty()) {
        std::printf("launch: Xvfb did not start a display\n");
        if (std::FILE* log = std::fopen(xvfbLog.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, log)) std::printf("  %s", line);
            std::fclose(log);
        }
        if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    const std::string script = dataDir + "/one-frame.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (f) std::fputs("frames 1\nquit\n", f), std::fclose(f);

    const std::vector<std::string> opening = {game, "--data-dir", dataDir, "--script", script};
    std::vector<std::string> level = opening;
    level.insert(level.end(), {"--level", "1"});
    const std::string marker = "first frame shown";
    // A first run of each warms the caches; the game's makes the save (it shows the story).
    timeToLine({bare}, marker);
    timeToLine(opening, marker);

    std::vector<double> bareMs, openingMs, levelMs;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(timeToLine({bare}, marker));
        openingMs.push_back(timeToLine(opening, marker));
        levelMs.push_back(timeToLine(level, marker));
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);

    const double b = median(bareMs), o = median(openingMs), l = median(levelMs);
    std::printf(
        "launch to first frame under Xvfb, median of %d: bare SDL %.0f ms, opening screen %.0f ms (%.2f x), "
        "--level 1 %.0f ms (%.2f x)\n",
        runs, b, o, b > 0 ? o / b : 0, l, b > 0 ? l / b : 0);
    return 0;
}
