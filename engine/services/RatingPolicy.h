#pragma once
// RatingPolicy: how often the rating dialog may come up, kept in the main settings store (saved
// at once on every change): the times of the dialogs shown in the last WINDOW_DAYS days, and
// whether the player has rated or refused, after which it never comes up again.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class RatingOutcome;

class RatingPolicy {
public:
    static constexpr int MAX_DIALOGS = 3;
    static constexpr std::int64_t WINDOW_DAYS = 365;
    static constexpr std::int64_t DAY_SECONDS = 24 * 60 * 60;
    // Settings-store keys: the shown times as seconds since 1970, blank-separated; and the
    // player's final answer (1 rated, 2 refused; absent: none yet).
    static constexpr const char* SHOWN_KEY = "ServicesRatingShown";
    static constexpr const char* ANSWER_KEY = "ServicesRatingAnswer";

    // `now`: seconds since 1970 (null: the system clock).
    explicit RatingPolicy(std::function<std::int64_t()> now = nullptr);

    bool Allows() const;
    // A dialog came up now.
    void RecordShown();
    // How the player closed it.
    void RecordOutcome(RatingOutcome outcome);

    // The times still inside the window (unreadable entries and times ahead of now are dropped:
    // a clock set back must not stop the dialogs for good).
    std::vector<std::int64_t> ShownInWindow() const;
    bool Answered() const;

private:
    std::int64_t Now() const;
    std::function<std::int64_t()> now_;
};

}  // namespace engine
