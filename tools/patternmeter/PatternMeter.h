#pragma once
// PatternMeter: plays one shipped pattern alone, as the pattern trial does (--pattern), on the
// real game scene in this process, headless at 60 frames a second, and reports what happened.
//
//   autoplay  the autoplay player with one seed (the game's shared generator gets the same
//             seed), attempt after attempt until the first clear or the attempt limit
//   flings    one attempt of blind, straight-up throws in a fixed rhythm: no aiming at all,
//             so a pattern that falls to them leaves the centre lane open
//
// Deaths are named by the piece the frog was touching when the run ended: its kind (the piece's
// name without its number) and what moves it ("Urchin/patrol", "Thorns", "Stone").
//
// Every run starts from nothing: a settings store in memory and no save file in the data folder
// (the caller points the data folder somewhere of its own).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/patternmeter/MeterTable.h"

class PatternMeter {
public:
    // The trial's limits: a pattern passes when cleared within this many attempts.
    static constexpr int MAX_ATTEMPTS = 20;
    static constexpr int MAX_FRAMES = 120000;

    // A rhythm of straight-up flings: a throw of `power` either at the top of every arc or
    // every `intervalSeconds` of game time.
    struct Flings {
        const char* name;
        float power;
        bool atTop;
        float intervalSeconds;
    };
    static const std::vector<Flings>& FlingSet();

    static MeterRun Autoplay(const std::string& pool, const std::string& pattern,
                             std::uint64_t seed);
    static MeterRun Fling(const std::string& pool, const std::string& pattern,
                          const Flings& rhythm);
};
