/*
 * Decides whether another rating dialog is allowed, from two values in the main settings store: a
 * list of show times and a final answer. Neither is cached here, so each question reads the store
 * again. A dialog uses up its place through RecordShown, whatever outcome RecordOutcome gets
 * afterwards.
 */
#include "engine/services/RatingPolicy.h"

#include <chrono>
#include <sstream>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/services/RatingProvider.h"

namespace engine {

namespace {

constexpr int ANSWER_RATED = 1;
constexpr int ANSWER_REFUSED = 2;

}  // namespace

RatingPolicy::RatingPolicy(std::function<std::int64_t()> now) : now_(std::move(now)) {}

std::int64_t RatingPolicy::Now() const {
    if (now_) return now_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<std::int64_t> RatingPolicy::ShownInWindow() const {
    const std::int64_t now = Now();
    // The start itself is outside the window: with now at 40,000,000 and a window of 31,536,000
    // seconds, times from 8,464,001 to 40,000,000 count.
    const std::int64_t from = now - WINDOW_DAYS * DAY_SECONDS;
    std::istringstream in(SettingsStore::Main().GetString(SHOWN_KEY));
    std::vector<std::int64_t> times;
    std::string word;
    while (in >> word) {
        std::int64_t time = 0;
        try {
            std::size_t used = 0;
            time = std::stoll(word, &used);
            // stoll stops at the first character that is no digit: "12x" gives 12 with 2 of 3
            // characters used, and is dropped here.
            if (used != word.size()) continue;
        } catch (const std::exception&) {
            // Reached when a word holds no number or one out of range; the remaining entries still
            // count.
            continue;
        }
        if (time > from && time <= now) times.push_back(time);
    }
    return times;
}

bool RatingPolicy::Answered() const {
    const int answer = SettingsStore::Main().GetInt(ANSWER_KEY, 0);
    // Any other stored number counts as no answer yet.
    return answer == ANSWER_RATED || answer == ANSWER_REFUSED;
}

bool RatingPolicy::Allows() const {
    return !Answered() && static_cast<int>(ShownInWindow().size()) < MAX_DIALOGS;
}

void RatingPolicy::RecordShown() {
    // Starting from the filtered list also clears expired and unreadable entries out of the store.
    std::vector<std::int64_t> times = ShownInWindow();
    times.push_back(Now());
    std::string text;
    for (std::int64_t time : times)
        text.append(text.empty() ? "" : " ").append(std::to_string(time));
    SettingsStore& store = SettingsStore::Main();
    store.SetString(SHOWN_KEY, text);
    store.Save();  // logs its own failure
}

void RatingPolicy::RecordOutcome(RatingOutcome outcome) {
    int answer = 0;
    switch (outcome) {
        case RatingOutcome::Rated:
        case RatingOutcome::Feedback:
            // Feedback is stored as rated, since both end the asking for good.
            answer = ANSWER_RATED;
            break;
        case RatingOutcome::Refused:
            answer = ANSWER_REFUSED;
            break;
        case RatingOutcome::Postponed:
        case RatingOutcome::Cancelled:
            // Nothing is stored, so the player may be asked again as far as the window allows.
            return;
    }
    SettingsStore& store = SettingsStore::Main();
    store.SetInt(ANSWER_KEY, answer);
    store.Save();
}

}  // namespace engine
