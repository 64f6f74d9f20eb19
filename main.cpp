// The game binary: reads the command line, runs the app, returns its exit code.

#include <cstdio>
#include <string>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<engine::CommandLine> options = engine::CommandLine::Parse(argc, argv, &error);
    if (!options) {
        engine::LogError("%s", error.c_str());
        return engine::EXIT_BAD_COMMAND_LINE;
    }
    if (options->help) {
        std::fputs(engine::CommandLine::Usage().c_str(), stdout);
        return engine::EXIT_CLEAN;
    }
    engine::App app(std::move(*options));
    // The game registers its entry point here with app.SetGameSetup(...); until it does, the app
    // shows its built-in test scene.
    return app.Run();
}
