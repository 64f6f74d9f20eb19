#pragma once
// MeterTable: what the pattern meter measured, one row a run, and what follows from it: one
// line a pattern, a summary a pool, and the ramp the pools must keep. A table is written and
// read as tab-separated text, so that the pools can be measured apart (in parallel) and
// judged together.
//
// A run is either the autoplay player's (one seed, up to the attempt limit) or one rhythm of
// straight-up flings (one attempt, no aiming).

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct MeterRun {
    enum class Kind { Autoplay, Flings };

    std::string pool;     // "easy"
    std::string pattern;  // "easy_ledges"
    Kind kind = Kind::Autoplay;
    std::string player;  // the seed, or the fling rhythm's name
    bool cleared = false;
    int attempts = 0;  // attempts begun (each entry to the ready state)
    int throws = 0;    // throws made until the clear, or until the run gave up
    int deaths = 0;
    int coins = 0;  // coins picked up until the clear
    int frames = 0;
    int deadlyPieces = 0;             // deadly pieces in the pattern's template
    std::vector<std::string> causes;  // what killed the frog, one a death ("Urchin/patrol")
};

// What one pattern's runs add up to.
struct PatternScore {
    std::string pool, pattern;
    int runs = 0;     // autoplay runs
    int cleared = 0;  // of them, cleared within the attempt limit
    double medianAttempts = 0, medianThrows = 0, medianCoins = 0;
    int maxAttempts = 0;
    int deaths = 0, attempts = 0;
    std::map<std::string, int> causes;
    std::vector<std::string> flingClears;  // the fling rhythms that cleared it
    int deadlyPieces = 0;
    double DeathRate() const { return attempts ? static_cast<double>(deaths) / attempts : 0.0; }
};

// What one pool's runs add up to.
struct PoolScore {
    std::string pool;
    int patterns = 0;
    int runs = 0, cleared = 0;
    double medianThrows = 0, medianAttempts = 0;
    int deaths = 0, attempts = 0;
    int flingCleared = 0;   // patterns that some fling rhythm clears
    double leastCoins = 0;  // the smallest median coins of its patterns
    int deadlyPieces = 0;   // deadly pieces in its templates
    std::map<std::string, int> causes;
    double DeathRate() const { return attempts ? static_cast<double>(deaths) / attempts : 0.0; }
};

class MeterTable {
public:
    // The pools in ramp order.
    static const std::vector<std::string>& Pools();

    void Add(MeterRun run) { runs_.push_back(std::move(run)); }
    const std::vector<MeterRun>& Runs() const { return runs_; }

    // Appends the rows of `in`; false with the line and what is wrong in `error`.
    bool Read(std::istream& in, const std::string& name, std::string* error);
    void Write(std::ostream& out) const;

    // Patterns in pool order, then in the order they were measured.
    std::vector<PatternScore> Patterns() const;
    std::vector<PoolScore> PoolScores() const;

    static void PrintPattern(std::ostream& out, const PatternScore& score);
    static void PrintPool(std::ostream& out, const PoolScore& score);
    void Print(std::ostream& out) const;

    // The ramp: median throws and the death rate grow from start to easy to normal to hard
    // (start may kill nobody, easy then kills somebody); no normal or hard pattern falls to
    // straight flings; fever has nothing deadly and pays at least FEVER_COINS coins; every autoplay
    // run clears. Every rule broken, one sentence each (empty: the ramp holds).
    static constexpr double FEVER_COINS = 12.0;
    std::vector<std::string> RampProblems() const;

private:
    std::vector<MeterRun> runs_;
};
