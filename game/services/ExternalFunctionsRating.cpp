// ExternalFunctions: the store-rating request. The nine texts the stage builder hands over are
// the dialog's Korean ones; the dialog speaks the player's language, so each is shown through
// its term of the translation table (the Korean row holds the texts as handed over, with real
// messages in place of the two stand-ins), and only a term the table lacks shows the text as
// given.

#include <array>
#include <string>

#include "engine/i18n/Localization.h"
#include "engine/services/Services.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/RatingMoment.h"

namespace Velkra {

namespace {

// The terms of the nine texts, in parameter order.
constexpr std::array<const char*, 9> RATING_TERMS = {
    "Rating_title",  "Rating_message", "Rating_lowMessage", "Rating_highMessage", "Rating_postpone",
    "Rating_refuse", "Rating_rate",    "Rating_cancel",     "Rating_feedback"};

std::string InPlayersLanguage(std::size_t i, const std::string& given) {
    const char* term = RATING_TERMS[i];
    return engine::Localization::Table().HasTerm(term) ? engine::Localization::Translate(term)
                                                       : given;
}

}  // namespace

void ExternalFunctions::OpenStarRate(
    const std::string& title, const std::string& message, const std::string& lowRatingMessage,
    const std::string& highRatingMessage, const std::string& postponeButtonText,
    const std::string& refuseButtonText, const std::string& rateButtonText,
    const std::string& cancelButtonText, const std::string& feedbackButtonText) {
    engine::RatingProvider& rating = engine::Services::Rating();
    if (!rating.CanRequest()) return;
    const engine::RatingDialogTexts texts = {InPlayersLanguage(0, title),
                                             InPlayersLanguage(1, message),
                                             InPlayersLanguage(2, lowRatingMessage),
                                             InPlayersLanguage(3, highRatingMessage),
                                             InPlayersLanguage(4, postponeButtonText),
                                             InPlayersLanguage(5, refuseButtonText),
                                             InPlayersLanguage(6, rateButtonText),
                                             InPlayersLanguage(7, cancelButtonText),
                                             InPlayersLanguage(8, feedbackButtonText)};
    // Asked for now, when the stage is built; it comes up once the player is off the stage.
    rating.Request(texts, IsRatingMoment);
}

}  // namespace Velkra
