#pragma once
// PatternTrial: the designers' trial of one pattern (--pattern POOL/NAME). The stage holds that
// pattern alone in the lowest slot, unmirrored, with the goal line in the slot above, and every
// clear builds it afresh at the same stage. With --design the layout guides are drawn as well
// (the phone widths and the pattern frames); --design without --pattern draws them over the
// normal game.
//
// The binary checks the name before the run (Check), then creates the trial from its game setup
// (Install). The trial object survives scene loads and takes over the controller's start stage
// once the controller has loaded its pattern library; the controller itself is not changed.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class GameManager;

class PatternTrial final : public engine::Behaviour {
public:
    // The stage number the trial plays at: a start stage, so the pattern is never mirrored and
    // the goal stands in the slot above it.
    static constexpr int TRIAL_STAGE = 1;
    // Where a trial keeps its player files unless --data-dir names a folder: inside the data
    // folder, so trying patterns never moves the player's own stage or purse.
    static constexpr std::string_view DATA_FOLDER = "pattern-trial";

    // Exit codes of a refused request: a name that is no shipped pattern is a bad command line;
    // a pool archive that cannot be opened is a broken install.
    static constexpr int EXIT_UNKNOWN_PATTERN = 2;
    static constexpr int EXIT_NO_ARCHIVE = 1;

    // One clear sentence when `poolSlashName` names no pattern in the assets folder's archives
    // (with *exitCode set), or an empty string when it does.
    static std::string Check(std::string_view poolSlashName, int* exitCode);
    // Creates the trial object. An empty `poolSlashName` only switches the guides on.
    // `onFirstClear`, when given, runs once, as the trial pattern is first cleared (a headless
    // check ends there).
    static PatternTrial* Install(std::string_view poolSlashName, bool designView,
                                 std::function<void()> onFirstClear = {});

    std::string pool;         // the pool word
    std::string patternName;  // the template file's name without ".json"
    bool designView = false;
    std::function<void()> onFirstClear;

    // Whether the controller's start stage is the trial pattern now.
    bool HasTakenOver() const { return takenOver_; }

    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    void TakeOver(GameManager& gm);
    void ShowGuides(GameManager& gm);

    bool takenOver_ = false;
    bool reported_ = false;
    bool guidesShown_ = false;
    bool cleared_ = false;
};
