#pragma once
// HouseRatingProvider: the desktop's store-rating dialog, our own panel over the game (the
// interface prefab PANEL_PREFAB under the assets folder, made the first time it is needed and
// kept for the run). It shows the title and the message with five stars and two buttons,
// postpone and refuse. A star picks the rating: after 1 to 3 stars the low-rating message with
// feedback and cancel, after 4 or 5 the high-rating message with rate and cancel. Rate opens the
// store page in the system browser, feedback the feedback page; both addresses come from a data
// asset (ADDRESSES), and only https addresses are ever opened. Escape or Back postpones.
//
// While the dialog is up it is modal as every house panel is (HousePanel.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/HousePanel.h"
#include "engine/services/RatingPolicy.h"
#include "engine/services/RatingProvider.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Prefab;

// The two pages the dialog leads to.
struct RatingAddresses {
    std::string storePage;
    std::string feedbackPage;

    void Fields(FieldVisitor& fields);
};

// Whether `url` is an absolute https address with a host (parsed, not matched by prefix).
bool IsHttpsAddress(const std::string& url);

class HouseRatingProvider final : public RatingProvider {
public:
    static constexpr const char* PANEL_PREFAB = "prefabs/RatingDialog.json";
    static constexpr const char* ADDRESSES = "prefabs/RatingAddresses.json";
    // Objects of the prefab, by path from its root.
    static constexpr const char* DIALOG = "Dialog";
    static constexpr const char* TITLE = "Dialog/Card/Title";
    static constexpr const char* MESSAGE = "Dialog/Card/Message";
    static constexpr const char* STAR = "Dialog/Card/Stars/Star_";  // + 1 to 5
    static constexpr const char* POSTPONE_BUTTON = "Dialog/Card/PostponeButton";
    static constexpr const char* REFUSE_BUTTON = "Dialog/Card/RefuseButton";
    static constexpr const char* RATE_BUTTON = "Dialog/Card/RateButton";
    static constexpr const char* FEEDBACK_BUTTON = "Dialog/Card/FeedbackButton";
    static constexpr const char* CANCEL_BUTTON = "Dialog/Card/CancelButton";

    using PageOpener = std::function<bool(const std::string& url)>;

    // `panel`: the parsed prefab (without one nothing can be shown, and nothing is asked);
    // `openPage`: null opens the system browser; `policy`: the allowance and its clock.
    HouseRatingProvider(std::shared_ptr<const Prefab> panel, RatingAddresses addresses,
                        PageOpener openPage = nullptr, RatingPolicy policy = RatingPolicy());
    // The prefab and the addresses from `assetsFolder`; a missing or broken file is one logged
    // line naming it (no addresses: rate and feedback open nothing, and say so).
    static std::unique_ptr<HouseRatingProvider> FromAssets(const std::string& assetsFolder);
    ~HouseRatingProvider() override;
    HouseRatingProvider(const HouseRatingProvider&) = delete;
    HouseRatingProvider& operator=(const HouseRatingProvider&) = delete;

    bool CanRequest() const override;
    bool Request(const RatingDialogTexts& texts, std::function<bool()> isMoment) override;
    bool IsPending() const override { return pending_.has_value() && !showing_; }
    bool IsShowing() const override { return showing_; }
    void Tick(float realDeltaSeconds) override;
    void FilterInput(std::vector<InputEvent>& events) override;

    // Stars chosen in the dialog on screen (0 before any).
    int Stars() const { return stars_; }
    // The dialog's root once made, else null.
    GameObject* Panel() const;
    const RatingPolicy& Policy() const { return policy_; }

private:
    struct PendingRequest {
        RatingDialogTexts texts;
        std::function<bool()> isMoment;
    };

    bool EnsurePanel();
    void Show();
    void ChooseStars(int stars);
    void Finish(RatingOutcome outcome);
    void OpenPage(const std::string& url, const char* which);
    void Refresh();

    HousePanel panel_;
    RatingAddresses addresses_;
    PageOpener openPage_;
    RatingPolicy policy_;
    std::optional<PendingRequest> pending_;
    bool showing_ = false;
    int stars_ = 0;
    // Raised on the next Tick, so a button's press has been handled first.
    std::optional<RatingOutcome> finished_;
    int finishedStars_ = 0;
};

}  // namespace engine
