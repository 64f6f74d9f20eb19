// ExternalFunctions: the store-rating request.

#include "engine/core/Log.h"
#include "game/services/ExternalFunctions.h"

namespace Velkra {

void ExternalFunctions::OpenStarRate(
    const std::string& title, const std::string& message, const std::string& lowRatingMessage,
    const std::string& highRatingMessage, const std::string& postponeButtonText,
    const std::string& refuseButtonText, const std::string& rateButtonText,
    const std::string& cancelButtonText, const std::string& feedbackButtonText) {
    // No rating dialog on this platform yet: the request and its texts go to the log.
    engine::LogInfo(
        "ExternalFunctions: rating requested: title \"%s\", message \"%s\", low \"%s\", high "
        "\"%s\", postpone \"%s\", refuse \"%s\", rate \"%s\", cancel \"%s\", feedback \"%s\"",
        title.c_str(), message.c_str(), lowRatingMessage.c_str(), highRatingMessage.c_str(),
        postponeButtonText.c_str(), refuseButtonText.c_str(), rateButtonText.c_str(),
        cancelButtonText.c_str(), feedbackButtonText.c_str());
}

}  // namespace Velkra
