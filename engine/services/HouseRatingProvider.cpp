/*
 * Runs the star-rating dialog from request to outcome. Request only stores the texts and the
 * moment test; Tick shows the dialog once that test passes. Button handlers then call ChooseStars,
 * which redraws, or Finish, which hides the dialog and stores the outcome for the next Tick to
 * raise. Refresh derives the dialog's whole look from showing_, stars_ and the pending texts, so a
 * change to any of these must be followed by a call to it. pending_ stays set while the dialog is
 * up, because its texts are still being read.
 */
#include "engine/services/HouseRatingProvider.h"

#include <utility>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/services/WebAddress.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The prefab's stars are numbered from 1, so loops over them run from 1 to STAR_COUNT inclusive.
constexpr int STAR_COUNT = 5;
const glm::vec4 STAR_CHOSEN{0.98f, 0.84f, 0.38f, 1.0f};
const glm::vec4 STAR_OPEN{0.35f, 0.38f, 0.6f, 1.0f};

template <class T>
T* Part(GameObject* root, const std::string& path) {
    GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// Touches the object only when its state differs, so Refresh can run again without switching
// anything twice. A path the prefab lacks is passed over.
void SetActive(GameObject* root, const char* path, bool active) {
    GameObject* object = root ? root->FindChild(path) : nullptr;
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void SetLabel(GameObject* root, const char* buttonPath, const std::string& text) {
    if (auto* label = Part<Text>(root, std::string(buttonPath) + "/Label")) label->SetText(text);
}

}  // namespace

void RatingAddresses::Fields(FieldVisitor& f) {
    f.Field("storePage", storePage);
    f.Field("feedbackPage", feedbackPage);
}

bool IsHttpsAddress(const std::string& url) {
    // The outside-address rule first; the dialog's pages are https only on top of it.
    const std::optional<std::string> safe = SafeWebAddress(url);
    // The scheme is tested on what SafeWebAddress returns, not on the raw text.
    return safe && safe->starts_with("https:");
}

HouseRatingProvider::HouseRatingProvider(std::shared_ptr<const Prefab> panel,
                                         RatingAddresses addresses, PageOpener openPage,
                                         RatingPolicy policy)
    : panel_(std::move(panel)),
      addresses_(std::move(addresses)),
      openPage_(openPage ? std::move(openPage) : PageOpener(OpenInBrowser)),
      policy_(std::move(policy)) {}

std::unique_ptr<HouseRatingProvider> HouseRatingProvider::FromAssets(
    const std::string& assetsFolder) {
    std::shared_ptr<const Prefab> prefab =
        HousePanel::LoadPrefab(assetsFolder, PANEL_PREFAB, "rating dialog");
    RatingAddresses addresses;
    const std::string addressPath = assetsFolder + "/" + ADDRESSES;
    if (std::string error; !ReadDataFile(addressPath, "rating addresses", addresses, &error)) {
        LogError("rating dialog: %s; rate and feedback open nothing", error.c_str());
        // Whatever a failed read left behind is dropped, so a half-filled pair is never used.
        addresses = {};
    }
    return std::make_unique<HouseRatingProvider>(std::move(prefab), std::move(addresses));
}

// The button handlers hold `this`; panel_'s own destructor puts the buttons out of reach.
HouseRatingProvider::~HouseRatingProvider() = default;

GameObject* HouseRatingProvider::Panel() const {
    return panel_.Root();
}

bool HouseRatingProvider::CanRequest() const {
    return panel_.HasPrefab() && policy_.Allows();
}

// One request at a time: a second is turned down while the first waits or is on screen. The policy
// is asked here and not again in Show, so an accepted request is not refused later, however long
// its moment takes to come.
bool HouseRatingProvider::Request(const RatingDialogTexts& texts, std::function<bool()> isMoment) {
    if (pending_ || showing_ || !CanRequest()) return false;
    pending_ = PendingRequest{texts, std::move(isMoment)};
    return true;
}

bool HouseRatingProvider::EnsurePanel() {
    bool made = false;
    GameObject* panel = panel_.Ensure(&made);
    // Handlers are added only to a newly made panel. Adding them at each showing would make one
    // press run them several times.
    if (!made) return panel != nullptr;
    const auto on = [&](const std::string& path, std::function<void()> action) {
        if (auto* button = Part<Button>(panel, path)) button->OnClick().Add(std::move(action));
    };
    // i is captured by value, so each star keeps its own number: Star_3 calls ChooseStars(3).
    for (int i = 1; i <= STAR_COUNT; ++i)
        on(STAR + std::to_string(i), [this, i] { ChooseStars(i); });
    on(POSTPONE_BUTTON, [this] { Finish(RatingOutcome::Postponed); });
    on(REFUSE_BUTTON, [this] { Finish(RatingOutcome::Refused); });
    on(CANCEL_BUTTON, [this] { Finish(RatingOutcome::Cancelled); });
    // The page is tried before Finish, and the outcome is Rated even when the address was refused.
    on(RATE_BUTTON, [this] {
        OpenPage(addresses_.storePage, "store page");
        Finish(RatingOutcome::Rated);
    });
    on(FEEDBACK_BUTTON, [this] {
        OpenPage(addresses_.feedbackPage, "feedback page");
        Finish(RatingOutcome::Feedback);
    });
    return true;
}

void HouseRatingProvider::Show() {
    if (!EnsurePanel()) {
        // Without a panel the request is dropped, so Tick does not try again every frame. Nothing
        // is recorded with the policy and no outcome is raised.
        pending_.reset();
        return;
    }
    showing_ = true;
    stars_ = 0;
    // A press from an earlier showing may have left its mark; moves must not pass on the strength
    // of it.
    panel_.ResetPress();
    policy_.RecordShown();
    GameObject* root = panel_.Root();
    const RatingDialogTexts& texts = pending_->texts;
    if (auto* title = Part<Text>(root, TITLE)) title->SetText(texts.title);
    SetLabel(root, POSTPONE_BUTTON, texts.postponeButtonText);
    SetLabel(root, REFUSE_BUTTON, texts.refuseButtonText);
    SetLabel(root, RATE_BUTTON, texts.rateButtonText);
    SetLabel(root, FEEDBACK_BUTTON, texts.feedbackButtonText);
    SetLabel(root, CANCEL_BUTTON, texts.cancelButtonText);
    Refresh();
}

// May be called again with another count: going from 5 stars to 2 swaps the message and the
// buttons, and nothing is final until Finish.
void HouseRatingProvider::ChooseStars(int stars) {
    if (!showing_) return;
    stars_ = stars;
    Refresh();
}

void HouseRatingProvider::OpenPage(const std::string& url, const char* which) {
    if (!IsHttpsAddress(url)) {
        LogError("rating dialog: the %s \"%s\" is no https address; nothing opened", which,
                 url.c_str());
        return;
    }
    openPage_(url);
}

// Clearing showing_ first makes a second call do nothing, so each showing yields one outcome. The
// star count is copied along with the outcome, and Refresh comes last, to hide the dialog.
void HouseRatingProvider::Finish(RatingOutcome outcome) {
    if (!showing_) return;
    showing_ = false;
    policy_.RecordOutcome(outcome);
    pending_.reset();
    finished_ = outcome;
    finishedStars_ = stars_;
    Refresh();
}

void HouseRatingProvider::Tick(float /*realDeltaSeconds*/) {
    if (finished_) {
        // finished_ is emptied before the handlers run, so the same outcome cannot be raised
        // twice. A handler may make a new request, which the line below can show within this same
        // Tick.
        const RatingOutcome outcome = *std::exchange(finished_, std::nullopt);
        Finished.Raise(outcome, finishedStars_);
    }
    if (pending_ && !showing_ && (!pending_->isMoment || pending_->isMoment())) Show();
}

void HouseRatingProvider::Refresh() {
    GameObject* root = panel_.Root();
    if (!root) return;
    SetActive(root, DIALOG, showing_);
    // The texts live in pending_, which Finish has already emptied by the time it calls here to
    // hide the dialog.
    if (!showing_ || !pending_) return;
    const bool chosen = stars_ > 0;
    const bool high = stars_ >= HIGH_RATING_STARS;
    const RatingDialogTexts& texts = pending_->texts;
    if (auto* message = Part<Text>(root, MESSAGE))
        message->SetText(!chosen ? texts.message
                         : high  ? texts.highRatingMessage
                                 : texts.lowRatingMessage);
    // With stars_ = 3, stars 1 to 3 take the chosen colour and 4 and 5 the open one; with 0 all
    // five are open.
    for (int i = 1; i <= STAR_COUNT; ++i) {
        if (auto* star = Part<Image>(root, STAR + std::to_string(i)))
            star->SetColor(i <= stars_ ? STAR_CHOSEN : STAR_OPEN);
    }
    // Before a star is chosen only postpone and refuse show; afterwards cancel shows with exactly
    // one of rate and feedback.
    SetActive(root, POSTPONE_BUTTON, !chosen);
    SetActive(root, REFUSE_BUTTON, !chosen);
    SetActive(root, RATE_BUTTON, chosen && high);
    SetActive(root, FEEDBACK_BUTTON, chosen && !high);
    SetActive(root, CANCEL_BUTTON, chosen);
}

// Escape and Back postpone even after a star was chosen. While the dialog is down the events are
// left untouched.
void HouseRatingProvider::FilterInput(std::vector<InputEvent>& events) {
    if (showing_) panel_.FilterModal(events, [this] { Finish(RatingOutcome::Postponed); });
}

}  // namespace engine
