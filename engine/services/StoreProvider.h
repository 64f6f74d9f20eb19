#pragma once
// StoreProvider: what the game may ask of an in-app store. One provider serves the run
// (Services::Store()); on the desktop it is the house store, in headless tests a scripted one.
//
// Purchases follow the platform stores' model. A paid purchase gets an order id and is on the
// store's record before it is reported; the game grants it and says so (BeginGrant, then
// FinishGrant once the grant is made); a consumable stays pending until its grant is on disk,
// then it is consumed. At the next initialization every purchase whose grant did not reach the
// disk is reported again, so a crash between the payment and the saved grant delivers it
// exactly once. Restore reports the non-consumables again, never a consumable.
//
// Contract: every call and every event happens on the main thread; no event is raised from
// inside the call that causes it (a real package never calls back before the call returns).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct InputEvent;

enum class ProductType { Consumable, NonConsumable, Subscription };

// One product as the store lists it: localized for the current language.
struct StoreProduct {
    std::string id;  // "Coins_small"
    ProductType type = ProductType::Consumable;
    std::string localizedTitle;  // "1000 coins"
    std::string localizedPrice;  // "$0.99", "0,99 €", "¥120"
};

// A purchase as the store reports it.
struct StorePurchase {
    std::string orderId;
    std::string productId;
    ProductType type = ProductType::Consumable;
};

enum class PurchaseFailure {
    NotInitialized,
    UnknownProduct,
    PurchaseInProgress,  // another checkout is open
    Cancelled,           // the player said no
    PaymentDeclined,
    NotRecorded,  // the store could not keep the order: nothing was charged
};

// The store's details of a subscription, as far as it knows them.
struct SubscriptionInfo {
    std::string productId;
    std::string purchaseDate, expireDate;
    bool isSubscribed = false, isExpired = false, isCancelled = false;
    bool isFreeTrial = false, isAutoRenewing = false;
    std::string remainingTime;
    std::string introductoryPrice, introductoryPeriod;
};

class StoreProvider {
public:
    virtual ~StoreProvider() = default;

    // Starts initializing: the catalogue is fetched and the purchases on record are looked at.
    // Initialized (or InitializeFailed) follows; then every purchase whose grant is not known to
    // be saved is reported through PurchaseCompleted. Nothing happens when initialized or on
    // the way.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // The catalogue in its own order, localized for the current language; empty until
    // initialized.
    virtual std::vector<StoreProduct> Products() const = 0;
    // One product's localized data; nullopt until initialized, or for a product not sold.
    virtual std::optional<StoreProduct> Product(std::string_view productId) const = 0;

    // Starts a checkout; it ends with PurchaseCompleted or PurchaseFailed.
    virtual void Purchase(const std::string& productId) = 0;
    // Reports every non-consumable bought (PurchaseCompleted each), then RestoreCompleted; or
    // RestoreFailed.
    virtual void Restore() = 0;

    // The game is about to grant `orderId`. False when the store cannot note it (its record
    // cannot be written): the game must not grant it now; it comes again at the next start.
    virtual bool BeginGrant(const std::string& orderId) = 0;
    // The grant of `orderId` has been made: a non-consumable is acknowledged; a consumable is
    // consumed as soon as its grant is known to be on disk.
    virtual void FinishGrant(const std::string& orderId) = 0;

    // The store's subscription details; nullopt when it has none for the product.
    virtual std::optional<SubscriptionInfo> Subscription(std::string_view productId) const {
        (void)productId;
        return std::nullopt;
    }

    // Advances delays with real seconds and raises what is due; the app calls it once a frame.
    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }
    // Takes out the input events meant for a checkout on screen, before the game sees them.
    virtual void FilterInput(std::vector<InputEvent>& events) { (void)events; }

    ServiceEvent<> Initialized;
    ServiceEvent<const std::string&> InitializeFailed;  // a one-line reason
    ServiceEvent<const StorePurchase&> PurchaseCompleted;
    // The product, why, and a one-line message for the log.
    ServiceEvent<const std::string&, PurchaseFailure, const std::string&> PurchaseFailed;
    ServiceEvent<> RestoreCompleted;
    ServiceEvent<const std::string&> RestoreFailed;
};

const char* PurchaseFailureName(PurchaseFailure failure);

}  // namespace engine
