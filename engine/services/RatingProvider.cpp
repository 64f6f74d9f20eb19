/*
 * Maps each rating outcome to a fixed lower-case word, returned as a string literal that the
 * caller must not free.
 */
#include "engine/services/RatingProvider.h"

namespace engine {

const char* RatingOutcomeName(RatingOutcome outcome) {
    switch (outcome) {
        case RatingOutcome::Postponed:
            return "postponed";
        case RatingOutcome::Refused:
            return "refused";
        case RatingOutcome::Rated:
            return "rated";
        case RatingOutcome::Feedback:
            return "feedback";
        case RatingOutcome::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the enumerators; leaving out a default lets compilers warn
    // about a missing case.
    return "?";
}

}  // namespace engine
