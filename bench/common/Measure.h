#pragma once
// Measuring for the benchmarks. Figures are printed as one line each:
//   figure NAME VALUE UNIT
// Ratios of instruction counts need callgrind (this machine has no hardware counters):
// scripts/bench runs every benchmark under `valgrind --tool=callgrind --collect-atstart=no`,
// where each Phase below counts only its own scope and dumps its totals under its name, and
// turns the `ratio` lines into figures. Run natively, the same program prints wall-clock figures.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// True when running under valgrind (instruction counts are available to scripts/bench).
bool UnderValgrind();

// Counts the instructions of its scope (under callgrind) and its wall time; `repetitions` is
// how many units of work the scope did, so figures are per unit.
class Phase {
public:
    Phase(std::string name, std::int64_t repetitions);
    ~Phase();
    Phase(const Phase&) = delete;
    Phase& operator=(const Phase&) = delete;
    // Wall-clock seconds per repetition so far.
    double SecondsPerRepetition() const;

private:
    std::string name_;
    std::int64_t repetitions_;
    std::chrono::steady_clock::time_point start_;
};

// Asks scripts/bench for figure NAME = (instructions per repetition of `numerator`) over
// (instructions per repetition of `denominator`), unit "x".
void Ratio(const std::string& name, const std::string& numerator, const std::string& denominator);

void Figure(const std::string& name, double value, const std::string& unit);

// Heap allocations since the start of the program (global operator new is replaced in every
// benchmark executable that links bench_common).
std::uint64_t AllocationCount();

}  // namespace bench
