#pragma once
// HouseStoreProvider: the desktop's store. No real store exists on a desktop and no real money
// moves: a checkout is our own sheet over the game (the product, its price, Buy and Cancel, and a
// line that says no money is charged), an interface prefab (SHEET_PREFAB under the assets folder)
// with ordinary buttons, so scripts and tests press them by path. Buy is the payment: the order
// goes into the data folder's purchase ledger and is reported. Cancel, or a payment that cannot
// be recorded, leaves a short message on the sheet, which then closes by itself after
// MESSAGE_SECONDS of real time (or on Close). While the sheet is up the game under it gets no
// press (HousePanel's modal rule); Escape or Back cancels, or closes the message.
//
// The catalogue is the data archive's "store" asset (StoreCatalogue.h); initializing takes
// INITIALIZE_SECONDS of real time, as a store's does.

#include <memory>
#include <string>

#include "engine/services/HousePanel.h"
#include "engine/services/LedgerStore.h"

namespace engine {

class GameObject;
class Prefab;

class HouseStoreProvider final : public LedgerStore {
public:
    static constexpr float INITIALIZE_SECONDS = 0.4f;
    static constexpr float MESSAGE_SECONDS = 2.0f;
    static constexpr const char* ORDER_PREFIX = "HOUSE";
    static constexpr const char* SHEET_PREFAB = "prefabs/HouseCheckout.json";
    // Objects of the prefab, by path from its root.
    static constexpr const char* SHEET = "Sheet";
    static constexpr const char* BUY_BUTTON = "Sheet/Card/BuyButton";
    static constexpr const char* CANCEL_BUTTON = "Sheet/Card/CancelButton";
    static constexpr const char* TITLE = "Sheet/Card/Title";
    static constexpr const char* PRICE = "Sheet/Card/Price";
    static constexpr const char* MESSAGE = "Sheet/Card/Message";
    static constexpr const char* CANCEL_LABEL = "Sheet/Card/CancelButton/Label";
    // What the sheet says after a checkout that did not go through.
    static constexpr const char* CANCELLED_TEXT = "Purchase cancelled. Nothing was charged.";
    static constexpr const char* NOT_RECORDED_TEXT =
        "The purchase could not be completed. Nothing was charged.";

    HouseStoreProvider(std::optional<StoreCatalogue> catalogue, std::string problem,
                       PurchaseLedger ledger, std::shared_ptr<const Prefab> sheet);
    // The catalogue and sheet from `assetsFolder`, the ledger in `dataFolder` (empty: in memory),
    // grants judged by `grantFile`. Anything missing is one logged line: without a catalogue the
    // store cannot initialize; without the sheet every checkout fails, saying so.
    static std::unique_ptr<HouseStoreProvider> Make(const std::string& assetsFolder,
                                                    const std::string& dataFolder,
                                                    const std::string& grantFile);

    void Tick(float realDeltaSeconds) override;
    void FilterInput(std::vector<InputEvent>& events) override;

    // Whether the sheet is up (asking, or showing its message).
    bool SheetShown() const { return shown_; }
    // The sheet's root once made (the first checkout), else null.
    GameObject* Sheet() const { return sheet_.Root(); }

    // The sheet's buttons.
    void Buy();
    void CancelOrClose();

protected:
    void OpenCheckout(const StoreProduct& product) override;

private:
    // Brings the sheet up to date: shown or not, asking or telling.
    void Refresh();
    void ShowMessage(const std::string& text);

    HousePanel sheet_;
    bool shown_ = false;
    std::string message_;       // empty: the sheet asks Buy or Cancel
    float messageLeft_ = 0.0f;  // real seconds until a message closes the sheet
};

}  // namespace engine
