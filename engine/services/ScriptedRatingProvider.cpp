/*
 * A request waits in pending_ until a Tick finds its moment right, moves to showing_, and ends on
 * the Tick after that with the preset outcome.
 */
#include "engine/services/ScriptedRatingProvider.h"

#include <utility>

namespace engine {

ScriptedRatingProvider::ScriptedRatingProvider(RatingOutcome outcome, RatingPolicy policy)
    : outcome(outcome), policy_(std::move(policy)) {}

bool ScriptedRatingProvider::Request(const RatingDialogTexts& texts,
                                     std::function<bool()> isMoment) {
    requested.push_back(texts);
    if (pending_ || showing_ || !policy_.Allows()) return false;
    pending_ = texts;
    isMoment_ = std::move(isMoment);
    return true;
}

void ScriptedRatingProvider::Tick(float /*realDeltaSeconds*/) {
    if (showing_) {
        // Cleared and recorded before Finished is raised, so a handler that calls Request again
        // meets the updated allowance and no dialog still showing.
        showing_.reset();
        policy_.RecordOutcome(outcome);
        Finished.Raise(outcome, stars);
        return;
    }
    if (pending_ && (!isMoment_ || isMoment_())) {
        showing_ = std::exchange(pending_, std::nullopt);
        isMoment_ = nullptr;
        policy_.RecordShown();
        shown.push_back(*showing_);
    }
}

}  // namespace engine
