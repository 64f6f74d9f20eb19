// ExternalFunctions: the store's traffic. Purchases and restores go to the run's store provider;
// its reports are relayed to the granting handler and to the handler of the operation under way.

#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/ExternalFunctions.h"

namespace Velkra {

// Can be called again, as an initialized store is left alone. Until it is initialized, Purchase
// turns requests away.
void ExternalFunctions::InitializePurchasing() {
    engine::StoreProvider& store = engine::Services::Store();
    if (!store.IsInitialized()) store.Initialize();
}

// Connects the store's four reports to the On... handlers below. The lambdas capture a plain this,
// so the subscriptions kept in the members must end before the facade goes.
void ExternalFunctions::SubscribePurchasing() {
    engine::StoreProvider& store = engine::Services::Store();
    purchaseCompleted_ = store.PurchaseCompleted.Subscribe(
        [this](const engine::StorePurchase& purchase) { OnPurchaseCompleted(purchase); });
    purchaseFailed_ = store.PurchaseFailed.Subscribe([this](const std::string& product,
                                                            engine::PurchaseFailure why,
                                                            const std::string& message) {
        // The cause is logged here because OnPurchaseFailed is given only the product.
        DebugLog("Purchase of " + product + " failed (" + engine::PurchaseFailureName(why) +
                 "): " + message);
        OnPurchaseFailed(product);
    });
    restoreCompleted_ = store.RestoreCompleted.Subscribe([this] { OnRestoreCompleted(); });
    restoreFailed_ = store.RestoreFailed.Subscribe([this](const std::string& reason) {
        DebugLog("Restore failed: " + reason);
        OnRestoreFailed();
    });
}

void ExternalFunctions::UnsubscribePurchasing() {
    purchaseCompleted_.End();
    purchaseFailed_.End();
    restoreCompleted_.End();
    restoreFailed_.End();
}

// With the store not initialized, the callback is neither kept nor called, and iapResult still
// holds the handler of the operation before.
void ExternalFunctions::Purchase(const std::string& strProductID,
                                 std::function<void(PurchaseResult)> completeCallback) {
    engine::StoreProvider& store = engine::Services::Store();
    if (!store.IsInitialized()) {
        engine::LogInfo("IAP didn't initialized yet.");
        return;
    }
    // Stored before the request goes out, so that a report arriving while store.Purchase is still
    // running finds this handler and not the previous one.
    iapResult = std::move(completeCallback);
    store.Purchase(strProductID);
}

// Shares iapResult with Purchase. There is room for one handler only, so starting either operation
// replaces the handler of the other.
void ExternalFunctions::Restore(std::function<void(PurchaseResult)> completeCallback) {
    iapResult = std::move(completeCallback);
    engine::Services::Store().Restore();
}

// Builds the list and calls back before returning. The vector is local, so the callback must copy
// what it wants to keep; an empty catalogue gives it an empty list.
void ExternalFunctions::GetInAppInformations(
    const std::function<void(const std::vector<InappProductInformation>&)>& item_callback) {
    std::vector<InappProductInformation> items;
    for (const engine::StoreProduct& product : engine::Services::Store().Products())
        items.emplace_back(product.id, product.localizedTitle, product.localizedPrice);
    if (item_callback) item_callback(items);
}

void ExternalFunctions::PrintSubscriptionInfo() {
    engine::StoreProvider& store = engine::Services::Store();
    for (const engine::StoreProduct& product : store.Products()) {
        if (product.type != engine::ProductType::Subscription) continue;
        const std::optional<engine::SubscriptionInfo> info = store.Subscription(product.id);
        // One product without information does not stop the report; the loop goes on to the next.
        if (!info) {
            engine::LogInfo("The subscription information of this product could not be retrieved.");
            continue;
        }
        const auto yes = [](bool value) { return value ? "true" : "false"; };
        // Points into info, so it is valid only within this round of the loop.
        const char* id = info->productId.c_str();
        engine::LogInfo("subscription %s: purchased %s", id, info->purchaseDate.c_str());
        engine::LogInfo("subscription %s: expires %s", id, info->expireDate.c_str());
        engine::LogInfo("subscription %s: subscribed %s", id, yes(info->isSubscribed));
        engine::LogInfo("subscription %s: expired %s", id, yes(info->isExpired));
        engine::LogInfo("subscription %s: cancelled %s", id, yes(info->isCancelled));
        engine::LogInfo("subscription %s: free trial %s", id, yes(info->isFreeTrial));
        engine::LogInfo("subscription %s: auto-renewing %s", id, yes(info->isAutoRenewing));
        engine::LogInfo("subscription %s: remaining %s", id, info->remainingTime.c_str());
        engine::LogInfo("subscription %s: introductory price %s", id,
                        info->introductoryPrice.c_str());
        engine::LogInfo("subscription %s: introductory period %s", id,
                        info->introductoryPeriod.c_str());
    }
}

// ---- Store reports ----
// Handlers are called through copies: one may start the next operation itself.

void ExternalFunctions::Update() {
    // Purchases that completed before productGive was set wait in ungranted_; the first Update
    // after it is set hands them over.
    if (ungranted_.empty() || !productGive) return;
    // The list is emptied before the loop starts. A purchase reported during a grant could
    // otherwise append to the vector being walked and invalidate the iteration.
    for (const engine::StorePurchase& product : std::exchange(ungranted_, {}))
        Grant(product);
}

// Hands over one order between BeginGrant and FinishGrant, both keyed by the order id. productGive
// must be set, since calling an empty std::function throws; both callers test it first.
void ExternalFunctions::Grant(const engine::StorePurchase& product) {
    engine::StoreProvider& store = engine::Services::Store();
    // When the store cannot note the grant, the purchase stays on its record and comes again at
    // the next start.
    if (!store.BeginGrant(product.orderId)) {
        engine::LogWarning("order %s for %s is not granted now; it comes again at the next start",
                           product.orderId.c_str(), product.productId.c_str());
        return;
    }
    std::function<void(const std::string&)> give = productGive;
    give(product.productId);
    // Comes after the handler has returned: if give throws, the order is not marked as finished.
    store.FinishGrant(product.orderId);
}

// Deals with the goods first and informs the handler of the operation afterwards. Without
// productGive the purchase is parked for Update.
void ExternalFunctions::OnPurchaseCompleted(const engine::StorePurchase& product) {
    if (productGive) {
        Grant(product);
    } else {
        // Orders are told apart by orderId, so a repeated report does not lead to a second grant
        // from the list: reports A, B, A leave two entries. Two orders of the same product both
        // stay.
        bool known = false;
        for (const engine::StorePurchase& waiting : ungranted_)
            known = known || waiting.orderId == product.orderId;
        if (!known) ungranted_.push_back(product);
    }
    if (iapResult) {
        std::function<void(PurchaseResult)> result = iapResult;
        result(PurchaseResult::PurchaseSuccess);
    }
    engine::LogInfo(
        "The purchase of product %s has completed successfully. This is when you should grant "
        "the buyer digital goods.",
        product.productId.c_str());
}

void ExternalFunctions::OnPurchaseFailed(const std::string& product) {
    // A report can arrive with no handler set, for instance before the first Purchase or Restore;
    // then only the log line is written.
    if (iapResult) {
        std::function<void(PurchaseResult)> result = iapResult;
        result(PurchaseResult::PurchaseFail);
    }
    engine::LogInfo("The purchase of product %s has failed.", product.c_str());
}

// Signals the end of the restore and grants nothing itself; goods are handed over only through
// Grant.
void ExternalFunctions::OnRestoreCompleted() {
    if (iapResult) {
        std::function<void(PurchaseResult)> result = iapResult;
        result(PurchaseResult::RestoreComplete);
    }
    engine::LogInfo("All purchases have been restored successfully.");
}

void ExternalFunctions::OnRestoreFailed() {
    if (iapResult) {
        std::function<void(PurchaseResult)> result = iapResult;
        result(PurchaseResult::RestoreFail);
    }
    engine::LogInfo("The purchase restoration has failed.");
}

}  // namespace Velkra
