#pragma once
// What the services report back to the game's handlers.

#include <cstdint>

namespace Velkra {

// Only Complete grants a reward.
enum class RewardAdResult : std::int32_t {
    Cancel = 0,
    Skip = 1,
    Complete = 2,
};

enum class PurchaseResult : std::int32_t {
    PurchaseSuccess = 0,
    PurchaseFail = 1,
    RestoreComplete = 2,
    RestoreFail = 3,
};

}  // namespace Velkra
