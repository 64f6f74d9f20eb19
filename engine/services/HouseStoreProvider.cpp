/*
 * Puts a checkout sheet in front of the purchase flow that LedgerStore runs. LedgerStore calls
 * OpenCheckout; the sheet's buttons answer through Buy, which pays, or CancelOrClose, which
 * declines. The sheet has two faces told apart by message_: empty means it asks and a checkout is
 * open, filled means the checkout is over and Tick counts down to closing. Refresh draws whichever
 * face shown_ and message_ describe.
 */
#include "engine/services/HouseStoreProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr const char* CANCEL_TEXT = "Cancel";
constexpr const char* CLOSE_TEXT = "Close";

}  // namespace

HouseStoreProvider::HouseStoreProvider(std::optional<StoreCatalogue> catalogue, std::string problem,
                                       PurchaseLedger ledger, std::shared_ptr<const Prefab> sheet)
    : LedgerStore(std::move(catalogue), std::move(problem), std::move(ledger), ORDER_PREFIX,
                  INITIALIZE_SECONDS),
      sheet_(std::move(sheet)) {}

std::unique_ptr<HouseStoreProvider> HouseStoreProvider::Make(const std::string& assetsFolder,
                                                             const std::string& dataFolder,
                                                             const std::string& grantFile) {
    std::string problem;
    // The same problem text is logged here and handed to the store, which reports it when
    // Initialize is called.
    std::optional<StoreCatalogue> catalogue = LoadStoreCatalogue(assetsFolder, &problem);
    if (!catalogue) LogError("house store: %s; the store cannot open", problem.c_str());
    PurchaseLedger ledger =
        dataFolder.empty()
            ? PurchaseLedger(grantFile)
            : PurchaseLedger::Open(dataFolder + "/" + PurchaseLedger::FILE_NAME, grantFile);
    return std::make_unique<HouseStoreProvider>(
        std::move(catalogue), std::move(problem), std::move(ledger),
        HousePanel::LoadPrefab(assetsFolder, SHEET_PREFAB, "house store"));
}

void HouseStoreProvider::OpenCheckout(const StoreProduct& product) {
    bool made = false;
    if (!sheet_.Ensure(&made)) {
        // `product` refers to the open checkout that Decline empties, so it must not be read after
        // this call.
        Decline(PurchaseFailure::PaymentDeclined, "the house checkout sheet is missing");
        return;
    }
    if (made) {
        if (auto* buy = sheet_.Part<Button>(BUY_BUTTON)) buy->OnClick().Add([this] { Buy(); });
        if (auto* cancel = sheet_.Part<Button>(CANCEL_BUTTON))
            cancel->OnClick().Add([this] { CancelOrClose(); });
    }
    if (auto* title = sheet_.Part<Text>(TITLE)) title->SetText(product.localizedTitle);
    if (auto* price = sheet_.Part<Text>(PRICE)) price->SetText(product.localizedPrice);
    shown_ = true;
    // A new checkout can open while the last one's message is still up. Left in place, that
    // message would run out in Tick, and CancelOrClose would then cancel the new checkout.
    message_.clear();
    sheet_.ResetPress();
    Refresh();
}

// Does nothing once the checkout is over. Pay ends the checkout whether or not it succeeds and
// queues the report itself, so only the sheet is left to update here.
void HouseStoreProvider::Buy() {
    if (!Checkout()) return;
    std::string reason;
    if (Pay(&reason)) {
        shown_ = false;
        Refresh();
        return;
    }
    LogError("house store: %s", reason.c_str());
    ShowMessage(NOT_RECORDED_TEXT);
}

// Works in two steps: with a checkout open it declines and shows the message; called again, by
// button, key or timer, it finds no checkout and closes the sheet.
void HouseStoreProvider::CancelOrClose() {
    if (!shown_) return;
    if (Checkout()) {
        Decline(PurchaseFailure::Cancelled, "the player cancelled the checkout");
        ShowMessage(CANCELLED_TEXT);
        return;
    }
    shown_ = false;
    message_.clear();
    Refresh();
}

void HouseStoreProvider::ShowMessage(const std::string& text) {
    message_ = text;
    messageLeft_ = MESSAGE_SECONDS;
    Refresh();
}

void HouseStoreProvider::Tick(float realDeltaSeconds) {
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;
    if (shown_ && !message_.empty()) {
        // From 2 seconds, ticks of 0.5 leave 1.5, 1.0, 0.5 and 0, so the fourth closes the sheet.
        messageLeft_ -= dt;
        if (messageLeft_ <= 0.0f) CancelOrClose();
    }
    // Runs after the countdown, so a message put up by a handler in here loses no time to this
    // frame. The base gets the raw delta and clamps it itself.
    LedgerStore::Tick(realDeltaSeconds);
}

void HouseStoreProvider::Refresh() {
    GameObject* root = sheet_.Root();
    if (!root) return;
    if (GameObject* sheet = root->FindChild(SHEET); sheet && sheet->ActiveSelf() != shown_)
        sheet->SetActive(shown_);
    if (!shown_) return;
    const bool asking = message_.empty();
    if (GameObject* buy = root->FindChild(BUY_BUTTON); buy && buy->ActiveSelf() != asking)
        buy->SetActive(asking);
    if (auto* message = sheet_.Part<Text>(MESSAGE)) message->SetText(message_);
    if (auto* label = sheet_.Part<Text>(CANCEL_LABEL))
        label->SetText(asking ? CANCEL_TEXT : CLOSE_TEXT);
}

void HouseStoreProvider::FilterInput(std::vector<InputEvent>& events) {
    if (shown_) sheet_.FilterModal(events, [this] { CancelOrClose(); });
}

}  // namespace engine
