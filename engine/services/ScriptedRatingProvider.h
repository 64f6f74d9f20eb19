#pragma once
// ScriptedRatingProvider: a rating service with no screen, for headless tests. It keeps the
// same allowance and waits for the same moment as the house dialog; a dialog it "shows" ends on
// the next Tick with the outcome and stars the test chose.

#include <functional>
#include <optional>
#include <vector>

#include "engine/services/RatingPolicy.h"
#include "engine/services/RatingProvider.h"

namespace engine {

class ScriptedRatingProvider final : public RatingProvider {
public:
    explicit ScriptedRatingProvider(RatingOutcome outcome = RatingOutcome::Postponed,
                                    RatingPolicy policy = RatingPolicy());

    RatingOutcome outcome;
    int stars = 0;

    bool CanRequest() const override { return policy_.Allows(); }
    bool Request(const RatingDialogTexts& texts, std::function<bool()> isMoment) override;
    bool IsPending() const override { return pending_.has_value(); }
    bool IsShowing() const override { return showing_.has_value(); }
    void Tick(float realDeltaSeconds) override;

    // What the game asked for, for tests: the texts of every request (allowed or not), and of
    // every dialog shown, in order.
    std::vector<RatingDialogTexts> requested;
    std::vector<RatingDialogTexts> shown;

private:
    RatingPolicy policy_;
    std::optional<RatingDialogTexts> pending_;
    std::function<bool()> isMoment_;
    std::optional<RatingDialogTexts> showing_;
};

}  // namespace engine
