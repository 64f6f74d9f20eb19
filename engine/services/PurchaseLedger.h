#pragma once
// PurchaseLedger: the desktop stores' record of every order, a small text file in the data
// folder ("purchases.ledger"), one order a line:
//
//   lilyvault-purchases 1
//   next 4
//   HOUSE-20250131T120000Z-1 Coins_small Consumable Consumed
//   HOUSE-20250131T120500Z-2 No_Ads NonConsumable Owned
//   HOUSE-20250131T121000Z-3 Coins_large Consumable Granting 3f1c9a0d2b7e4c11
//
// An order is Pending from its payment until the game grants it. Just before the grant the
// ledger notes the mark of the game's grant file (its save file: size and content hash) and the
// order is Granting; after the grant a consumable is Consumed as soon as that file differs from
// the mark (the grant has reached the disk), a non-consumable is Owned. At the next start a
// Granting order whose grant file still carries the mark never got its grant saved and is
// delivered again; one whose file has changed is settled as Consumed. So a crash anywhere
// between payment and consumption delivers the grant exactly once.
//
// Every change is written whole before it is acted on (WriteFileAtomic, the old file kept as
// ".bak"). A file that does not read is moved aside, never deleted, and the newest copy beside
// it that reads takes its place; a file that is there but cannot be read (a disk error, a
// folder) is never written over: no order can be recorded that run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/StoreProvider.h"

namespace engine {

class PurchaseLedger {
public:
    static constexpr const char* FILE_NAME = "purchases.ledger";
    // Ledgers are a few kilobytes; anything much larger is not one of ours.
    static constexpr std::size_t MAX_BYTES = std::size_t{1} << 20;
    // Consumed orders kept for the record beyond this many are dropped, oldest first.
    static constexpr std::size_t MAX_CONSUMED_KEPT = 500;

    enum class State { Pending, Granting, Consumed, Owned };
    struct Order {
        std::string orderId;
        std::string productId;
        ProductType type = ProductType::Consumable;
        State state = State::Pending;
        std::string grantMark;  // Granting only: the grant file's mark when the grant began

        StorePurchase AsPurchase() const { return {orderId, productId, type}; }
    };

    // A ledger kept in memory only, its grants judged by `grantFile` (empty: none; every
    // finished grant counts as saved).
    explicit PurchaseLedger(std::string grantFile = {});
    // The ledger at `path` (see above for a damaged or unreadable file); every problem is one
    // logged line.
    static PurchaseLedger Open(const std::string& path, std::string grantFile);

    // False when the file is there but could not be read: nothing may be recorded this run.
    bool CanRecord() const { return canRecord_; }
    const std::string& Path() const { return path_; }

    // Records a paid order, written before it is returned; `prefix` starts the order id
    // ("HOUSE"). nullopt with the reason in `error` when it cannot be written (nothing is
    // recorded then).
    std::optional<Order> AddPaid(const std::string& productId, ProductType type,
                                 std::string_view prefix, std::string& error);

    // The orders to deliver (again): pending ones, and granting ones whose grant file still
    // carries their mark. A granting consumable whose file has changed is settled as Consumed
    // on the way (a non-consumable as Owned).
    std::vector<Order> Undelivered();
    // Non-consumables bought, owned or waiting for their grant, in order of purchase.
    std::vector<Order> NonConsumables() const;
    // Non-consumable `productId` owned or waiting for its grant.
    const Order* OwnedNonConsumable(std::string_view productId) const;

    // Notes the grant file's mark for `orderId` (Granting). False when the order is not
    // pending or granting, or when the note cannot be written: the grant must wait.
    bool BeginGrant(const std::string& orderId);
    // The grant of `orderId` is made: Owned or, once the grant file differs from its mark,
    // Consumed. Nothing for an order that is not Granting.
    void FinishGrant(const std::string& orderId);

    const Order* Find(std::string_view orderId) const;
    const std::vector<Order>& Orders() const { return orders_; }

    // The text of the ledger as written; Parse reads it back (nullopt with a reason).
    std::string Serialize() const;
    bool Parse(std::string_view text, std::string& reason);

    // The mark of a file's bytes: size and content hash, or "none" without a readable file.
    static std::string FileMark(const std::string& path);

private:
    Order* FindMutable(std::string_view orderId);
    // Writes the whole ledger (in memory: nothing to do). False with the reason logged.
    bool Write();
    void Prune();

    std::string path_;  // empty: in memory only
    std::string grantFile_;
    bool canRecord_ = true;
    std::uint64_t next_ = 1;
    std::vector<Order> orders_;
};

const char* OrderStateName(PurchaseLedger::State state);

}  // namespace engine
