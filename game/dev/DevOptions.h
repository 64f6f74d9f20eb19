#pragma once
// The game's development tools on the command line: --autoplay (the autoplay player, with
// --autoplay-early-continue an impatient one),
// --pattern POOL/NAME (a pattern trial, see PatternTrial), --design (the designers' guide
// lines) and --design-sheet POOL (every pattern of a pool side by side, see PatternSheet). They
// join the engine's options through the app's command-line extension; once the game runs, Install
// sets up the tools they ask for.
//
//   DevOptions dev;
//   extension.options = dev.CommandLineOptions();
//   ... CommandLine::Parse(argc, argv, &error, &extension) ...
//   if (!dev.Prepare(options, &exitCode)) return exitCode;
//   app.SetGameSetup([&dev](engine::App& app) { ...; dev.Install(app); });

#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {
class App;
}

struct DevOptions {
    bool autoplay = false;
    bool autoplayEarlyContinue = false;  // the autoplay taps Continue during every ending
    // A pattern trial: "POOL/NAME", one shipped pattern built alone as the stage; empty = none.
    std::string pattern;
    bool design = false;
    // The designers' contact sheet of a pool (see PatternSheet); empty = none.
    std::string designSheet;

    // A designers' run (a trial, the design view, a sheet) rather than a player's game.
    bool IsDesignRun() const { return design || !pattern.empty() || !designSheet.empty(); }

    // The options as command-line rows that write into this object (which must outlive the
    // parse).
    std::vector<engine::CommandLineOption> CommandLineOptions();

    // Before the run: a trial names a shipped pattern, a sheet a shipped pool, and either keeps
    // its player files apart from the player's unless --data-dir names a folder. False, with the
    // reason logged and the exit code in *exitCode, when the pattern is not there. A run of the
    // engine's test scene has no use for the tools: it says so once.
    bool Prepare(engine::CommandLine& options, int* exitCode) const;

    // From the game's setup: the pattern trial, the design view or the pool's sheet, and the
    // autoplay player as the run's input source.
    void Install(engine::App& app) const;
};
