// The game binary from process start to the first frame whose touch the main menu takes,
// headless, splash included as it ships.
//
// "Takes a touch": a scripted tap (press on one frame, release on the next) lands on the main
// menu's Skins button every other frame from the first; the first frame that logs `ui SKIN`
// is the first whose touch a main-menu button took. The Skins button sits in the same menu
// as Play, under the same cover and animator, and answers in the frame of the release, where
// Play answers only after its fade. The time runs from just before the process is spawned to
// reading that line from its standard output (the state log flushes every line).
//
// The splash counts game time, and a headless run does not wait for the clock: its 2.8 s of
// logo pass as fast as the frames run. The frame count is printed too, and what a 60 Hz
// screen would take at the least for that many frames.
// Figures: coldstart_to_interactive_ms (median), coldstart_to_lobby_ms (the `ui MAINMENU`
// line), coldstart_to_interactive_frames, coldstart_to_interactive_paced_ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/common/Measure.h"
#include "bench/stage/StageBench.h"

extern char** environ;

namespace stagebench {
namespace {

constexpr int RUNS = 7;
constexpr int FRAME_LIMIT = 3000;
// The Skins button's centre on the default 1080 x 1920 headless screen (anchored at the
// bottom centre, 330 to the left and 450 up).
constexpr int TAP_X = 1080 / 2 - 330;
constexpr int TAP_Y = 1920 - 450;

struct Start {
    double lobbyMs = -1.0, interactiveMs = -1.0;
    int lobbyFrame = -1, interactiveFrame = -1;
};

// One run of the binary; false when it could not start or never took the touch.
bool RunOnce(const std::string& script, const std::string& dataDir, Start& result) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string frames = std::to_string(FRAME_LIMIT);
    std::vector<std::string> args = {
        LILY_GAME_BINARY, "--headless", "--state-log", "--frames", frames,  "--script",      script,
        "--data-dir",     dataDir,      "--seed",      "1",        "--ads", "ready-complete"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, LILY_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    FILE* stream = fdopen(out[0], "r");
    char line[512];
    while (stream && std::fgets(line, sizeof line, stream)) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        int frame = 0;
        char key[64], value[128];
        if (std::sscanf(line, "%d %63s %127s", &frame, key, value) != 3) continue;
        const std::string k = key, v = value;
        if (k == "ui" && v == "MAINMENU" && result.lobbyMs < 0) {
            result.lobbyMs = ms;
            result.lobbyFrame = frame;
        }
        if (k == "ui" && v == "SKIN") {
            result.interactiveMs = ms;
            result.interactiveFrame = frame;
            break;
        }
    }
    kill(pid, SIGTERM);  // the child this run spawned, and only it
    if (stream) std::fclose(stream);
    int status = 0;
    waitpid(pid, &status, 0);
    return result.interactiveMs >= 0.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int RunColdStart() {
    if (bench::UnderValgrind()) return 0;  // wall clock only; the child is not counted anyway
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "lily-bench-coldstart";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "taps.txt").string();
    {
        std::ofstream taps(script);
        taps << "# a tap on the Skins button every other frame\n";
        for (int frame = 1; frame + 1 <= FRAME_LIMIT; frame += 2)
            taps << frame << " down " << TAP_X << ' ' << TAP_Y << '\n' << frame + 1 << " up\n";
    }
    std::vector<double> interactive, lobby;
    std::vector<int> frames;
    for (int run = 0; run < RUNS; ++run) {
        // A fresh data folder each run: the first start on a new machine.
        const std::filesystem::path data = folder / ("data" + std::to_string(run));
        std::filesystem::create_directories(data);
        Start result;
        if (!RunOnce(script, data.string(), result)) {
            std::fprintf(stderr,
                         "bench_stage: %s never took a touch on the main menu within %d frames\n",
                         LILY_GAME_BINARY, FRAME_LIMIT);
            std::filesystem::remove_all(folder);
            return 1;
        }
        interactive.push_back(result.interactiveMs);
        lobby.push_back(result.lobbyMs);
        frames.push_back(result.interactiveFrame);
        std::printf(
            "work: start %d: lobby logged at frame %d after %.1f ms, touch taken at frame "
            "%d after %.1f ms\n",
            run + 1, result.lobbyFrame, result.lobbyMs, result.interactiveFrame,
            result.interactiveMs);
    }
    std::filesystem::remove_all(folder);
    const int frame = frames.front();
    bench::Figure("coldstart_to_interactive_ms", Median(interactive), "ms");
    bench::Figure("coldstart_to_lobby_ms", Median(lobby), "ms");
    bench::Figure("coldstart_to_interactive_frames", frame, "frames");
    bench::Figure("coldstart_to_interactive_paced_ms", frame * 1000.0 / 60.0, "ms");
    return 0;
}

}  // namespace stagebench
