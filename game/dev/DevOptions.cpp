/*
 * Turns the development switches into command-line rows, checks them before the run and sets up
 * the tools they ask for. The row handlers write into the DevOptions object, Prepare checks those
 * fields and may set the data folder in the engine's options, and Install reads both to start a
 * sheet or a trial and to add the autoplay input. Parsing therefore comes first, then Prepare,
 * then Install.
 */
#include "game/dev/DevOptions.h"

#include <functional>
#include <memory>
#include <random>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "game/dev/AutoPlayer.h"
#include "game/stage/PatternSheet.h"
#include "game/stage/PatternTrial.h"

std::vector<engine::CommandLineOption> DevOptions::CommandLineOptions() {
    return {
        {"--autoplay", nullptr,
         "let the game play itself: a player taps the buttons and throws the frog (with --seed "
         "it plays the same way every time)",
         [this](std::string_view) {
             autoplay = true;
             return std::string();
         }},
        {"--autoplay-early-continue", nullptr,
         "with --autoplay, tap where Continue is three times at random moments of every "
         "stage's ending, before it can be pressed, as an impatient player does",
         [this](std::string_view) {
             autoplayEarlyContinue = true;
             return std::string();
         }},
        {"--pattern", "POOL/NAME",
         "try one pattern: the stage holds only the pattern NAME of the pool POOL (start, easy, "
         "normal, hard or fever), goal above it, as often as it is cleared",
         [this](std::string_view v) {
             const std::size_t slash = v.find('/');
             // Exactly one slash with text on both sides passes: easy/easy_ledges does, while
             // easy, /x, easy/ and a/b/c are refused. Whether the pool and the pattern exist is
             // only checked in Prepare.
             if (slash == 0 || slash == std::string_view::npos || slash + 1 == v.size() ||
                 v.find('/', slash + 1) != std::string_view::npos) {
                 return "wants a pool and a pattern name as POOL/NAME (like easy/easy_ledges), "
                        "not " +
                        engine::CommandLine::Quoted(v);
             }
             pattern = std::string(v);
             return std::string();
         }},
        {"--design", nullptr,
         "draw the designers' guides: the phone widths and the pattern frames as lines",
         [this](std::string_view) {
             design = true;
             return std::string();
         }},
        {"--design-sheet", "POOL",
         "lay out every pattern of the pool POOL side by side, still and whole, with its name "
         "and the designers' guides (with --headless --screenshot FILE: the contact sheet)",
         [this](std::string_view v) {
             designSheet = std::string(v);
             return std::string();
         }},
    };
}

bool DevOptions::Prepare(engine::CommandLine& options, int* exitCode) const {
    if (options.testScene && autoplay)
        engine::LogWarning(
            "--autoplay: nothing in this run plays by itself (the game is not "
            "running)");
    // With --design alone the run ends its checks here too, so it keeps the ordinary data folder.
    if (pattern.empty() && designSheet.empty()) return true;
    if (!pattern.empty() && !designSheet.empty()) {
        engine::LogError("--design-sheet lays out a whole pool: it does not go with --pattern");
        *exitCode = engine::EXIT_BAD_COMMAND_LINE;
        return false;
    }
    // The archives are looked up where the run will read them.
    if (!options.assetsDir.empty() && !engine::SetAssetsFolder(options.assetsDir)) {
        *exitCode = engine::EXIT_CANNOT_RUN;
        return false;
    }
    // Exactly one of the two names is set by now, so testing pattern is enough to pick the
    // checker. The checker gets exitCode because nothing below sets it when a problem comes back.
    const std::string problem = pattern.empty() ? PatternSheet::Check(designSheet, exitCode)
                                                : PatternTrial::Check(pattern, exitCode);
    if (!problem.empty()) {
        // The text is passed as an argument, since a percent sign in it would be read as a format
        // if it stood first.
        engine::LogError("%s", problem.c_str());
        return false;
    }
    if (options.dataDir.empty())
        options.dataDir = engine::DataFolder() + "/" + std::string(PatternTrial::DATA_FOLDER);
    return true;
}

void DevOptions::Install(engine::App& app) const {
    const engine::CommandLine& options = app.Options();
    // A sheet takes precedence over --design; a sheet together with a pattern was already refused
    // in Prepare.
    if (!designSheet.empty()) {
        // A headless sheet is a picture: it is done once the sheet is drawn.
        std::function<void()> onShown;
        // In a run with a window the callback stays empty, so the sheet does not ask the app to
        // quit.
        if (options.headless) onShown = [&app] { app.RequestQuit(); };
        PatternSheet::Install(designSheet, std::move(onShown));
    } else if (!pattern.empty() || design) {
        // A headless autoplay trial is a check: it is done once the pattern is cleared.
        std::function<void()> onFirstClear;
        if (options.headless && autoplay) onFirstClear = [&app] { app.RequestQuit(); };
        // The pattern is empty here when only --design was given.
        PatternTrial::Install(pattern, design, std::move(onFirstClear));
    }
    if (autoplay) {
        AutoPlayer::Settings settings;
        if (autoplayEarlyContinue) settings.earlyContinueTaps = 3;
        if (options.seed) {
            settings.seed = *options.seed;
        } else {
            // The drawn seed is logged because it is the only way to repeat this run later.
            settings.seed = std::random_device{}();
            engine::LogInfo("autoplay: seed %llu (give --seed to play the same way again)",
                            static_cast<unsigned long long>(settings.seed));
        }
        // The input callback holds a share of the player, which keeps it alive after Install
        // returns; copies of the callback would still drive the same player.
        auto player = std::make_shared<AutoPlayer>(settings);
        app.SetInputSource([player](int frame, std::vector<engine::InputEvent>& events) {
            player->EventsForFrame(frame, events);
        });
    }
}
