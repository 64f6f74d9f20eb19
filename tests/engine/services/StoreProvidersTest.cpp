// The house store timed by the engine's frame loop, its checkout sheet pressed through the
// interface like any other, and the scripted store's outcomes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/services/HousePanel.h"
#include "engine/services/HouseStoreProvider.h"
#include "engine/services/ScriptedStoreProvider.h"
#include "tests/engine/services/PanelTest.h"
#include "tests/support/Files.h"

namespace {

// One simulated display frame, in seconds; the tests advance stores by it or by whole multiples of
// it, so their timing never depends on the real clock.
constexpr float FRAME = 1.0f / 60.0f;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. When parsing
// fails, the parser's error is recorded and the empty optional still goes on to the caller.
std::optional<engine::StoreCatalogue> ShippedCatalogue() {
    std::string error;
    auto catalogue = engine::ParseStoreCatalogue(
        testsupport::ReadFile(std::string(LILY_CONTENT_DIR) + "/data/store.json"), "store.json",
        &error);
    EXPECT_TRUE(catalogue) << error;
    return catalogue;
}

// Every report a store raises, one line each.
struct Reports {
    std::vector<std::string> lines;
    std::vector<engine::Subscription> subscriptions;
    // Each handler captures this object's address, so a Reports must stay where it is once
    // attached. InitializeFailed is not subscribed, so a store that fails to open adds no line
    // here.
    void Attach(engine::StoreProvider& store) {
        subscriptions.push_back(store.Initialized.Subscribe([this] { lines.push_back("ready"); }));
        subscriptions.push_back(store.PurchaseCompleted.Subscribe(
            [this](const engine::StorePurchase& p) { lines.push_back("bought " + p.productId); }));
        subscriptions.push_back(store.PurchaseFailed.Subscribe(
            [this](const std::string& id, engine::PurchaseFailure why, const std::string&) {
                lines.push_back("failed " + id + " " + engine::PurchaseFailureName(why));
            }));
        subscriptions.push_back(
            store.RestoreCompleted.Subscribe([this] { lines.push_back("restored"); }));
        subscriptions.push_back(store.RestoreFailed.Subscribe(
            [this](const std::string&) { lines.push_back("restore failed"); }));
    }
    // The separator goes in front of every line but the first: "ready" and "restored" give "ready,
    // restored", and no lines give an empty string.
    std::string Joined() const {
        std::string out;
        for (const std::string& line : lines)
            out.append(out.empty() ? "" : ", ").append(line);
        return out;
    }
};

// The house store with the shipped catalogue and sheet; each frame's input goes through the
// store first, as the app hands it.
class HouseStore : public servicestest::PanelTest {
protected:
    HouseStore() {
        store = std::make_unique<engine::HouseStoreProvider>(
            ShippedCatalogue(), "", engine::PurchaseLedger(),
            engine::HousePanel::LoadPrefab(LILY_CONTENT_DIR,
                                           engine::HouseStoreProvider::SHEET_PREFAB, "test"));
        // Attached before any test calls Initialize, so the ready report is caught too.
        reports.Attach(*store);
    }
    // Destroys the store while its listeners and the base class's runtime still exist. Left to the
    // members' reverse order of declaration, reports would go before the store that calls into it.
    ~HouseStore() override { store.reset(); }

    // Takes the events by value because FilterInput edits the list in place. What is left is first
    // noted in passed, then handed to Input, so the runtime's frame sees only what the store let
    // through; the store's own clock moves last.
    void Frame(std::vector<engine::InputEvent> events = {}) {
        store->FilterInput(events);
        passed.insert(passed.end(), events.begin(), events.end());
        engine::Input::BeginFrame(events);
        fixture.runtime.Frame(FRAME);
        store->Tick(FRAME);
    }
    void Run(float seconds) {
        // Adding half a frame rounds to the nearest whole frame instead of cutting off: 0.2 s is
        // 12 frames, even if the division comes out a hair under 12.
        for (int i = static_cast<int>(seconds / FRAME + 0.5f); i > 0; --i)
            Frame();
    }
    // Presses the centre of the sheet's object at `path` and lets go the next frame.
    void Tap(const char* path) {
        engine::GameObject* object = store->Sheet() ? store->Sheet()->FindChild(path) : nullptr;
        // A failed ASSERT leaves only Tap, not the test that called it, so the test carries on
        // without the press.
        ASSERT_NE(object, nullptr) << path;
        glm::vec3 corners[4];
        object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the
        // rectangle.
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        passed.clear();
        // Pointer positions count y from the opposite edge to the corners, hence the flip by H.
        // Press and release go in separate frames, so one Tap moves the store on by two frames.
        Frame({engine::InputEvent::PointerDown(centre.x, H - centre.y)});
        Frame({engine::InputEvent::PointerUp()});
    }
    // Has no null checks: the sheet must already exist, and the path must name an object that
    // carries a Text.
    std::string Shown(const char* path) {
        engine::GameObject* object = store->Sheet()->FindChild(path);
        return object->GetComponent<engine::Text>()->GetText();
    }
    // Also false when a parent is switched off, unlike ActiveSelf, which looks at the object's own
    // switch alone.
    bool Active(const char* path) { return store->Sheet()->FindChild(path)->ActiveInHierarchy(); }
    void Ready() {
        store->Initialize();
        // The extra 0.05 s is three frames, so rounding cannot leave the store just short of
        // ready.
        Run(engine::HouseStoreProvider::INITIALIZE_SECONDS + 0.05f);
        ASSERT_TRUE(store->IsInitialized());
        // Drops the ready line and anything from an earlier round, so a test compares only the
        // reports it causes itself.
        reports.lines.clear();
    }

    std::unique_ptr<engine::HouseStoreProvider> store;
    Reports reports;
    std::vector<engine::InputEvent> passed;  // what the game got of the input
};

TEST_F(HouseStore, GetsReadyAfterItsDelayWithTheCatalogueInOrder) {
    store->Initialize();
    // Asked for during the delay, this purchase fails at once and is not queued: no "bought" line
    // follows when the store becomes ready.
    store->Purchase("Coins_small");
    // The two runs end 0.1 s before and 0.1 s after the delay, about six frames either side, so
    // frame rounding does not decide the result.
    Run(engine::HouseStoreProvider::INITIALIZE_SECONDS - 0.1f);
    EXPECT_FALSE(store->IsInitialized());
    EXPECT_TRUE(store->Products().empty());
    EXPECT_EQ(reports.Joined(), "failed Coins_small not initialized");
    Run(0.2f);
    ASSERT_TRUE(store->IsInitialized());
    EXPECT_EQ(reports.Joined(), "failed Coins_small not initialized, ready");
    const std::vector<engine::StoreProduct> products = store->Products();
    // Must be an ASSERT: the loop below indexes four products and would read past the end of a
    // shorter list.
    ASSERT_EQ(products.size(), 4u);
    const char* ids[] = {"No_Ads", "Coins_small", "Coins_medium", "Coins_large"};
    const char* prices[] = {"$2.99", "$0.99", "$1.99", "$4.99"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(products[i].id, ids[i]);
        EXPECT_EQ(products[i].localizedPrice, prices[i]);
    }
}

TEST_F(HouseStore, BuyOnTheSheetRecordsTheOrderThenReportsIt) {
    Ready();
    store->Purchase("Coins_medium");
    // The sheet is checked only after a frame has passed since the request.
    Frame();
    ASSERT_TRUE(store->SheetShown());
    EXPECT_EQ(Shown(engine::HouseStoreProvider::TITLE), "3000 coins");
    EXPECT_EQ(Shown(engine::HouseStoreProvider::PRICE), "$1.99");
    EXPECT_TRUE(Active(engine::HouseStoreProvider::BUY_BUTTON));

    // The game under the sheet gets no press.
    passed.clear();
    Frame({engine::InputEvent::PointerDown(270, 100)});
    Frame({engine::InputEvent::PointerUp()});
    EXPECT_EQ(passed.size(), 1u) << "only the release passes";
    // A press away from the buttons neither buys nor cancels; the checkout stays open without a
    // report.
    EXPECT_EQ(reports.Joined(), "");

    Tap(engine::HouseStoreProvider::BUY_BUTTON);
    EXPECT_EQ(reports.Joined(), "bought Coins_medium");
    EXPECT_FALSE(store->SheetShown());
    // The closed sheet can still be searched: its object is switched off, not destroyed.
    EXPECT_FALSE(store->Sheet()->FindChild(engine::HouseStoreProvider::SHEET)->ActiveSelf());
    ASSERT_EQ(store->Ledger().Orders().size(), 1u);
    // The bought report alone does not settle the order; it stays Pending in the ledger.
    EXPECT_EQ(store->Ledger().Orders()[0].state, engine::PurchaseLedger::State::Pending);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test; a later "HOUSE-" would give npos.
    EXPECT_EQ(store->Ledger().Orders()[0].orderId.rfind("HOUSE-", 0), 0u);
}

TEST_F(HouseStore, CancelLeavesAShortMessageThatClosesByItself) {
    struct Case {
        const char* how;
        bool byKey;
    };
    // Both ways of cancelling run on the same store, so the second round also shows that the first
    // left it in working order.
    for (const Case c : {Case{"the cancel button", false}, Case{"the Escape key", true}}) {
        SCOPED_TRACE(c.how);
        // On the second round the store is already initialized; the call then mainly clears the
        // reports left by the first.
        Ready();
        store->Purchase("No_Ads");
        Frame();
        if (c.byKey)
            Frame({engine::InputEvent::KeyDown(engine::Key::Escape)});
        else
            Tap(engine::HouseStoreProvider::CANCEL_BUTTON);
        EXPECT_EQ(reports.Joined(), "failed No_Ads cancelled");
        // The cancellation is reported straight away, while the sheet stays up to show its
        // message.
        EXPECT_TRUE(store->SheetShown());
        EXPECT_EQ(Shown(engine::HouseStoreProvider::MESSAGE),
                  engine::HouseStoreProvider::CANCELLED_TEXT);
        // The cancel button is reused to dismiss the message, so its label changes with its job.
        EXPECT_EQ(Shown(engine::HouseStoreProvider::CANCEL_LABEL), "Close");
        EXPECT_FALSE(Active(engine::HouseStoreProvider::BUY_BUTTON));
        Run(engine::HouseStoreProvider::MESSAGE_SECONDS + 0.1f);
        EXPECT_FALSE(store->SheetShown());
        EXPECT_TRUE(store->Ledger().Orders().empty()) << "nothing is charged";

        // The shop stays usable: the next checkout asks again.
        store->Purchase("No_Ads");
        Frame();
        EXPECT_TRUE(Active(engine::HouseStoreProvider::BUY_BUTTON));
        EXPECT_EQ(Shown(engine::HouseStoreProvider::MESSAGE), "");
        // The first tap cancels the checkout and brings the message back, the second closes it
        // without waiting for the timer. The extra "cancelled" report is cleared by the next
        // round's Ready.
        Tap(engine::HouseStoreProvider::CANCEL_BUTTON);
        Tap(engine::HouseStoreProvider::CANCEL_BUTTON);  // Close
        EXPECT_FALSE(store->SheetShown());
    }
}

TEST_F(HouseStore, AnOwnedNonConsumableComesBackWithoutACheckout) {
    Ready();
    store->Purchase("No_Ads");
    Frame();
    Tap(engine::HouseStoreProvider::BUY_BUTTON);
    store->Purchase("No_Ads");
    // One frame was enough to show the sheet for the first purchase, so a second checkout would be
    // visible by now.
    Frame();
    EXPECT_FALSE(store->SheetShown());
    EXPECT_EQ(reports.Joined(), "bought No_Ads, bought No_Ads");
    // The repeat is reported as bought but adds no second order, so owning the item is not charged
    // twice.
    EXPECT_EQ(store->Ledger().Orders().size(), 1u);
}

TEST(ScriptedStore, EachOutcomeEndsPurchaseAndRestoreItsWay) {
    struct Case {
        engine::ScriptedStoreOutcome outcome;
        const char* reports;  // after a purchase of Coins_small, then a restore
    };
    using O = engine::ScriptedStoreOutcome;
    // Cancel ends only the purchase, and its restore still succeeds. RestoreNoAds lets the
    // purchase through as well, then reports No_Ads as bought before the restore completes.
    const Case cases[] = {
        {O::Succeed, "ready, bought Coins_small, restored"},
        {O::Fail, "ready, failed Coins_small payment declined, restore failed"},
        {O::Cancel, "ready, failed Coins_small cancelled, restored"},
        {O::NotInitialized, "restore failed"},
        {O::RestoreNoAds, "ready, bought Coins_small, bought No_Ads, restored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ScriptedStoreOutcomeName(c.outcome)));
        engine::ScriptedStoreProvider store(c.outcome, ShippedCatalogue());
        Reports reports;
        reports.Attach(store);
        store.Initialize();
        // A tick follows each request, so anything the store puts off until Tick is reported
        // before the next request and the order of the lines is fixed.
        store.Tick(FRAME);
        // Skipped for NotInitialized, which is why that case expects no purchase line. Restore is
        // called regardless and has to report its own failure.
        if (store.IsInitialized()) store.Purchase("Coins_small");
        store.Tick(FRAME);
        store.Restore();
        store.Tick(FRAME);
        EXPECT_EQ(reports.Joined(), c.reports);
        // Names must convert back to the same outcome, so each one needs a distinct name.
        EXPECT_EQ(engine::ScriptedStoreOutcomeFromName(engine::ScriptedStoreOutcomeName(c.outcome)),
                  c.outcome);
    }
    // Without a catalogue a store cannot open, and says so.
    engine::ScriptedStoreProvider bare(O::Succeed, std::nullopt);
    std::string why;
    engine::Subscription failed =
        bare.InitializeFailed.Subscribe([&why](const std::string& reason) { why = reason; });
    bare.Initialize();
    bare.Tick(FRAME);
    EXPECT_FALSE(bare.IsInitialized());
    // If the handler never ran, why would still be empty and the search would fail, so this also
    // proves the event was raised.
    EXPECT_NE(why.find("no catalogue"), std::string::npos) << why;
}

}  // namespace
