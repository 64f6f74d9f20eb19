#pragma once
// PatternBands: how many patterns of each randomly drawn pool a stage gets. Stages below the
// first band show their own start pattern instead and get no counts. The bands grow harder with
// the stage number; stages past the last band keep the last band's mix, so no stage is empty.

#include <array>

class PatternBands {
public:
    // Indexed by PatternType EASY, NORMAL, HARD, FEVER.
    using Counts = std::array<int, 4>;

    // True in the bands whose mix turns on a coin flip (drawn only for those).
    static bool UsesCoinFlip(int stage);
    // The counts of a stage; `r` (0 or 1) is the stage's coin flip where its band has one.
    static Counts CountsOf(int stage, int r);
    static int Total(const Counts& counts);
};
