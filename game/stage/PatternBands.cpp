#include "game/stage/PatternBands.h"

#include "game/core/GameManager.h"

namespace {

// Which row of the band table a stage falls in: -1 below the first band (a start stage); past
// the last bound, the last band.
int BandOf(int stage) {
    const auto& bounds = GameManager::PATTERN_COMBI_boundary;
    if (stage < bounds[0]) return -1;
    for (int band = 0; band + 1 < static_cast<int>(bounds.size()); ++band) {
        if (stage < bounds[band + 1]) return band;
    }
    return static_cast<int>(bounds.size()) - 2;
}

}  // namespace

bool PatternBands::UsesCoinFlip(int stage) {
    const int band = BandOf(stage);
    return band == 0 || band == 1 || band == 3;
}

PatternBands::Counts PatternBands::CountsOf(int stage, int r) {
    const bool heads = r == 1;
    switch (BandOf(stage)) {
        case 0:  // 11-15: one easy or one normal, and a fever
            return {heads ? 0 : 1, heads ? 1 : 0, 0, 1};
        case 1:  // 16-30
            return {1, heads ? 0 : 1, 0, heads ? 2 : 1};
        case 2:  // 31-40
            return {1, 1, 0, 2};
        case 3:  // 41-80
            return {0, heads ? 2 : 1, heads ? 0 : 1, 2};
        case 4:  // 81-120
            return {0, 2, 1, 1};
        case 5:  // 121 and on
            return {0, 1, 2, 1};
        default:
            return {0, 0, 0, 0};
    }
}

int PatternBands::Total(const Counts& counts) {
    int total = 0;
    for (int c : counts)
        total += c;
    return total;
}
