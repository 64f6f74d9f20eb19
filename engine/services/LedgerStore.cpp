/*
 * Runs a store's purchase flow over a catalogue and a ledger of paid orders, leaving the
 * checkout's look to a derived class. Initialize starts a countdown that Tick finishes; Purchase
 * then opens one checkout at a time, which Pay or Decline ends. Results are not raised on the
 * spot: Later queues them in due_ and Tick raises them in order, so handlers never run inside the
 * call that caused the report. Without regular Ticks the store neither becomes ready nor reports
 * anything.
 */
#include "engine/services/LedgerStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

namespace engine {

LedgerStore::LedgerStore(std::optional<StoreCatalogue> catalogue, std::string problem,
                         PurchaseLedger ledger, std::string orderPrefix, float initializeSeconds)
    : catalogue_(std::move(catalogue)),
      problem_(std::move(problem)),
      ledger_(std::move(ledger)),
      orderPrefix_(std::move(orderPrefix)),
      initializeSeconds_(initializeSeconds) {}

std::string LedgerStore::Language() const {
    return Localization::CurrentLanguage();
}

void LedgerStore::Initialize() {
    // A call while the countdown runs or after it has ended changes nothing. With no catalogue,
    // each call queues its own failure.
    if (initialized_ || initializingFor_) return;
    if (!catalogue_) {
        const std::string problem = problem_.empty() ? "the store has no catalogue" : problem_;
        Later([this, problem] { InitializeFailed.Raise(problem); });
        return;
    }
    // No failure is queued and no countdown starts, so a later call can try again.
    if (!CanBecomeReady()) return;
    initializingFor_ = initializeSeconds_;
}

std::vector<StoreProduct> LedgerStore::Products() const {
    if (!initialized_) return {};
    // catalogue_ is set whenever initialized_ is true, since Initialize starts the countdown only
    // with a catalogue.
    return catalogue_->LocalizedAll(Language());
}

std::optional<StoreProduct> LedgerStore::Product(std::string_view productId) const {
    if (!initialized_) return std::nullopt;
    return catalogue_->Localized(productId, Language());
}

void LedgerStore::Purchase(const std::string& productId) {
    ++purchasesAsked;
    const auto fail = [this, &productId](PurchaseFailure why, std::string message) {
        // The queued report copies the id, because the caller's string may be gone by the next
        // Tick.
        Later([this, productId, why, message] { PurchaseFailed.Raise(productId, why, message); });
    };
    if (!initialized_) return fail(PurchaseFailure::NotInitialized, "the store is not ready");
    if (checkout_) return fail(PurchaseFailure::PurchaseInProgress, "a checkout is open");
    std::optional<StoreProduct> product = Product(productId);
    if (!product) {
        return fail(PurchaseFailure::UnknownProduct,
                    "the store sells no product '" + productId + "'");
    }
    // A non-consumable bought before is given again at no charge, as the stores do.
    if (const PurchaseLedger::Order* owned = ledger_.OwnedNonConsumable(productId)) {
        // Copied out now, so the queued report does not depend on the ledger's pointer. No new
        // order is written.
        const StorePurchase purchase = owned->AsPurchase();
        Later([this, purchase] { PurchaseCompleted.Raise(purchase); });
        return;
    }
    // Set before OpenCheckout, which may decline at once: Decline does nothing without an open
    // checkout, and the failure would go unreported.
    checkout_ = std::move(product);
    OpenCheckout(*checkout_);
}

// The checkout is closed before the ledger is tried, so a second call returns false and cannot add
// a second order. Completion is reported only for an order the ledger accepted; otherwise the
// failure goes both to `message` and to the queue.
bool LedgerStore::Pay(std::string* message) {
    if (!checkout_) return false;
    const StoreProduct product = *std::exchange(checkout_, std::nullopt);
    std::string error;
    const std::optional<PurchaseLedger::Order> order =
        ledger_.AddPaid(product.id, product.type, orderPrefix_, error);
    if (!order) {
        if (message) *message = error;
        Later([this, id = product.id, error] {
            PurchaseFailed.Raise(id, PurchaseFailure::NotRecorded, error);
        });
        return false;
    }
    LogInfo("store: order %s paid for %s", order->orderId.c_str(), product.id.c_str());
    Later([this, purchase = order->AsPurchase()] { PurchaseCompleted.Raise(purchase); });
    return true;
}

void LedgerStore::Decline(PurchaseFailure why, const std::string& message) {
    if (!checkout_) return;
    const std::string id = std::exchange(checkout_, std::nullopt)->id;
    Later([this, id, why, message] { PurchaseFailed.Raise(id, why, message); });
}

// Writes an order without a checkout and raises no event. It works before the store is ready,
// needing only the catalogue. A non-consumable already owned is not added again.
void LedgerStore::RecordElsewhere(const std::string& productId) {
    const CatalogueProduct* product = catalogue_ ? catalogue_->Find(productId) : nullptr;
    if (!product || ledger_.OwnedNonConsumable(productId)) return;
    std::string error;
    if (!ledger_.AddPaid(productId, product->type, orderPrefix_, error))
        LogError("store: %s", error.c_str());
}

void LedgerStore::Restore() {
    ++restoresAsked;
    // This check comes before readiness, so its reason is the one reported when both apply.
    if (const std::string problem = RestoreProblem(); !problem.empty()) {
        Later([this, problem] { RestoreFailed.Raise(problem); });
        return;
    }
    if (!initialized_) {
        Later([this] { RestoreFailed.Raise("the store is not ready"); });
        return;
    }
    // Consumables are spent once delivered: only what is owned comes back.
    for (const PurchaseLedger::Order& order : ledger_.NonConsumables()) {
        Later([this, purchase = order.AsPurchase()] { PurchaseCompleted.Raise(purchase); });
    }
    // Queued last, so it follows the purchases: two owned products give two PurchaseCompleted and
    // then one RestoreCompleted, and none gives RestoreCompleted alone.
    Later([this] { RestoreCompleted.Raise(); });
}

bool LedgerStore::BeginGrant(const std::string& orderId) {
    return ledger_.BeginGrant(orderId);
}

void LedgerStore::FinishGrant(const std::string& orderId) {
    ledger_.FinishGrant(orderId);
}

void LedgerStore::Later(std::function<void()> report) {
    due_.push_back(std::move(report));
}

void LedgerStore::Tick(float realDeltaSeconds) {
    // A negative, infinite or NaN delta counts as no time; a NaN would otherwise stay in the
    // countdown and it would never end.
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;
    if (initializingFor_) {
        *initializingFor_ -= dt;
        // A wait of 0.4 seconds with ticks of 0.25 leaves 0.15 and then -0.1, so the second tick
        // makes the store ready.
        if (*initializingFor_ <= 0.0f) {
            initializingFor_.reset();
            initialized_ = true;
            // Queued ahead of the redelivered orders, so handlers hear that the store is ready
            // first. All of these are raised in this same Tick, as the queue is taken below.
            Later([this] { Initialized.Raise(); });
            // Whatever was paid for and never saved as granted comes again.
            for (const PurchaseLedger::Order& order : ledger_.Undelivered()) {
                LogInfo("store: order %s for %s is delivered again", order.orderId.c_str(),
                        order.productId.c_str());
                Later([this, purchase = order.AsPurchase()] { PurchaseCompleted.Raise(purchase); });
            }
        }
    }
    // Handlers may queue more (a purchase from a handler): that waits for the next Tick.
    std::vector<std::function<void()>> now = std::exchange(due_, {});
    for (std::function<void()>& report : now)
        report();
}

}  // namespace engine
