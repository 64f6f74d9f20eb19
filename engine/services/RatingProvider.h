#pragma once
// RatingProvider: what the game may ask of a store-rating service. One provider serves the run
// (Services::Rating()); on the desktop it is the house dialog, in headless tests a scripted one.
//
// The allowance is the service's, as the platform services keep it (RatingPolicy): at most
// MAX_DIALOGS dialogs in WINDOW_DAYS days, and none ever again once the player has rated or
// refused. A request also waits for its moment: the game says when it is a good one (never
// while a stage is being played), and the dialog comes up at the first frame it is.
//
// Contract: main thread only; Finished is raised once for every dialog shown, after the player
// has closed it, never from inside Request.

#include <functional>
#include <string>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct InputEvent;

// The dialog's nine texts, in the order the game hands them over.
struct RatingDialogTexts {
    std::string title;
    std::string message;
    std::string lowRatingMessage;   // after 1 to 3 stars
    std::string highRatingMessage;  // after 4 or 5 stars
    std::string postponeButtonText;
    std::string refuseButtonText;
    std::string rateButtonText;  // opens the store page
    std::string cancelButtonText;
    std::string feedbackButtonText;  // opens the feedback page
};

enum class RatingOutcome {
    Postponed,  // "not now": may be asked again within the allowance
    Refused,    // "don't ask again": never asked again
    Rated,      // 4 or 5 stars, on to the store page: never asked again
    Feedback,   // 1 to 3 stars, on to the feedback page: never asked again
    Cancelled,  // stars given, then cancelled: may be asked again within the allowance
};

const char* RatingOutcomeName(RatingOutcome outcome);

// A star count from 1 to 5: the high-rating message and the rate button from this count on.
inline constexpr int HIGH_RATING_STARS = 4;

class RatingProvider {
public:
    virtual ~RatingProvider() = default;

    // Whether the allowance leaves room for a dialog now.
    virtual bool CanRequest() const = 0;
    // Asks for a dialog; it comes up at the first frame `isMoment` (null: any) says yes. False,
    // and nothing happens, when the allowance has no room or a dialog is already asked for.
    virtual bool Request(const RatingDialogTexts& texts, std::function<bool()> isMoment) = 0;
    // A request waiting for its moment.
    virtual bool IsPending() const = 0;
    virtual bool IsShowing() const = 0;

    // Once a frame with its real time: brings a waiting dialog up when its moment has come.
    virtual void Tick(float realDeltaSeconds) = 0;
    // Takes out the input events meant for a dialog on screen, before the game sees them.
    virtual void FilterInput(std::vector<InputEvent>& events) { (void)events; }

    // The outcome and the stars given (0 when none were).
    ServiceEvent<RatingOutcome, int> Finished;
};

}  // namespace engine
