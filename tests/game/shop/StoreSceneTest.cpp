// The store on the shipped game scene: the Shop's buttons, the grants and their save, the
// facade's reports and their order, prices from the store, purchases delivered again at the
// next start, and the removal of advertisements as a player meets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/i18n/Localization.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/services/LedgerStore.h"
#include "engine/services/PurchaseLedger.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerDataStore.h"
#include "game/services/ExternalFunctions.h"
#include "game/shop/IAPManger.h"
#include "tests/game/support/ShippedGame.h"
#include "tests/support/LogCapture.h"

namespace {

using Velkra::ExternalFunctions;
using Velkra::PurchaseResult;

// Buys and restores products through the shop's buttons, the shop component or the facade, against
// a store scripted by name, then checks the coins, the save, the purchase ledger and the order of
// reports. OpenWith comes first: it names the store, starts the game and fetches the facade that
// the journal helpers work on. Journal then wraps that facade's grant handler, while Result
// supplies a handler for the outcome, and both write into one list that Journaled joins for
// comparison. Outcomes arrive in later frames, so tests run a few frames between a purchase and
// its checks.
constexpr const char* SHOP_BUTTON = "Canvas/MainMenu/ShopButton";
constexpr const char* NO_ADS_BUTTON = "Canvas/Shop/NoAdsButton";
constexpr const char* REMOVED_MARK = "Canvas/Shop/NoAdsRemoved";
constexpr const char* PAUSE_NO_ADS_BUTTON = "Canvas/Pause/Panel/NoAdsButton";
constexpr const char* COINS_MEDIUM_BUTTON = "Canvas/Shop/CoinsMediumButton";
constexpr const char* RESTORE_BUTTON = "Canvas/Shop/RestoreButton";

const char* ResultName(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::PurchaseSuccess:
            return "PurchaseSuccess";
        case PurchaseResult::PurchaseFail:
            return "PurchaseFail";
        case PurchaseResult::RestoreComplete:
            return "RestoreComplete";
        case PurchaseResult::RestoreFail:
            return "RestoreFail";
    }
    // Reached only by a value outside the named results. With no default case in the switch,
    // compilers can still warn when a new result is left out.
    return "?";
}

// The facade stays null until OpenWith has run. The journal lasts for one whole test, so a test
// that loops over cases has to clear it itself.
class StoreScene : public gametest::ShippedGameTest {
protected:
    // The language is set globally and the catalogue test leaves it on Japanese. Resetting it in
    // the destructor also covers a test that an ASSERT ended early.
    ~StoreScene() override { engine::Localization::SetCurrentLanguage("ENGLISH"); }

    // The scene with the store named (see --store), as a player first sees it.
    void OpenWith(const std::string& store) {
        // Set before Open, so that the game already starts with this store.
        storeOutcome = store;
        Open();
        facade = ExternalFunctions::Instance();
        // A failed ASSERT in a helper returns from the helper, not from the test that called it.
        ASSERT_NE(facade, nullptr);
    }
    int SavedCoins() {
        std::string error;
        const auto data = ReadPlayerDataFile(SavePath(engine::DataFolder()), error);
        // -1 stands for a save that cannot be read, so a missing file is not mistaken for a purse
        // of 0 coins.
        return data ? data->currCoin : -1;
    }
    std::string Price(const char* button) {
        engine::GameObject* object = Find(std::string(button) + "/Face/Price");
        return object ? object->GetComponent<engine::Text>()->GetText() : "(none)";
    }
    // Every handler call and report line, in order.
    void Journal() {
        // A copy of the handler, because the member is replaced next and the wrapper still has to
        // call the original. Calling Journal twice on the same facade would record each grant
        // twice.
        const auto give = facade->productGive;
        facade->productGive = [this, give](const std::string& name) {
            // Recorded before the grant is passed on, so whatever the grant itself sets off comes
            // later in the journal.
            journal.push_back("grant " + name);
            give(name);
        };
    }
    std::function<void(PurchaseResult)> Result() {
        return [this](PurchaseResult r) { journal.push_back(ResultName(r)); };
    }
    std::string Journaled() const {
        std::string out;
        // The separator is left out before the first line, so two entries give "a, b" and an empty
        // journal gives an empty string.
        for (const std::string& line : journal)
            out.append(out.empty() ? "" : ", ").append(line);
        return out;
    }

    ExternalFunctions* facade = nullptr;
    std::vector<std::string> journal;
};

TEST_F(StoreScene, ACoinPackFromTheShopIsAddedAndSavedAtOnce) {
    OpenWith("succeed");
    gm->currCoin = 450;
    ASSERT_TRUE(Tap(SHOP_BUTTON));
    Frames(SECOND / 2);
    ASSERT_TRUE(Tap(COINS_MEDIUM_BUTTON));
    Frames(2);
    // The medium pack is worth 3000: 450 + 3000 = 3450.
    EXPECT_EQ(gm->CurrCoin(), 3450);
    EXPECT_EQ(SavedCoins(), 3450) << "the grant is on disk at once";
    // Casting to a reference throws if the store is of another type, which fails the test instead
    // of yielding a null pointer.
    const auto& orders = dynamic_cast<engine::LedgerStore&>(engine::Services::Store()).Ledger();
    ASSERT_EQ(orders.Orders().size(), 1u);
    // The order has gone past Pending, the state from which the next start would grant it again.
    EXPECT_EQ(orders.Orders()[0].state, engine::PurchaseLedger::State::Consumed);
    EXPECT_NE(std::find(changes.begin(), changes.end(), "coins 3450"), changes.end());
}

TEST_F(StoreScene, ACompletedPurchaseGrantsThenReportsThenLogs) {
    OpenWith("succeed");
    Journal();
    // The log joins the journal, in order.
    const engine::LogSink previous =
        engine::SetLogSink([this](engine::LogLevel, const std::string& line) {
            // While this sink is installed, other log lines are dropped rather than passed to the
            // previous one. The search accepts text before or after the sentence.
            if (line.find("The purchase of product Coins_small has completed successfully. This is "
                          "when you should grant the buyer digital goods.") != std::string::npos)
                journal.push_back("success line");
        });
    facade->Purchase("Coins_small", Result());
    EXPECT_EQ(Journaled(), "") << "no report before the call has returned";
    Frames(2);
    // The sink captures this fixture, so it must not stay installed after the test. No ASSERT
    // stands between installing and restoring it that could skip this line.
    engine::SetLogSink(previous);
    EXPECT_EQ(Journaled(), "grant Coins_small, PurchaseSuccess, success line");
    EXPECT_EQ(gm->CurrCoin(), 1000);
}

TEST_F(StoreScene, PurchasesThatGrantNothing) {
    struct Case {
        const char* what;
        const char* store;
        // Index into the products, counted from 0: 1 is Coins_small, 3 is Coins_large, and 4 is
        // one past the last.
        int product;
        // What the journal holds after the second purchase, the one made through the facade.
        const char* journal;
        const char* logged;
    };
    const Case cases[] = {
        {"an index past the products", "succeed", 4, "PurchaseFail",
         "The purchase of product  has failed."},
        {"a declined payment", "fail", 3, "PurchaseFail",
         "The purchase of product Coins_large has failed."},
        {"a cancelled checkout", "cancel", 1, "PurchaseFail",
         "The purchase of product Coins_small has failed."},
        {"a store not ready", "not-initialized", 1, "", "IAP didn't initialized yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its outcome in the journal.
        journal.clear();
        OpenWith(c.store);
        Journal();
        // Created after the game has started and separately for each case, so the count below
        // covers this one purchase and no start-up lines.
        testsupport::LogCapture log;
        IAPManger* shop = engine::FindObjectOfType<IAPManger>(true);
        ASSERT_NE(shop, nullptr);
        shop->PurchaseProduct(c.product);
        Frames(3);
        // The shop's own call does not use Result, so only a grant could appear here; a failure
        // shows in the log instead.
        EXPECT_EQ(Journaled(), "") << "nothing granted";
        EXPECT_EQ(log.Count(c.logged), 1) << log.Joined();
        EXPECT_EQ(gm->CurrCoin(), 0);
        EXPECT_FALSE(engine::Services::AdsRemoved());
        // The facade's own handler hears the outcome.
        journal.clear();
        // The same product again, now with Result listening, so that the outcome reaches the
        // journal.
        facade->Purchase(IAPManger::ProductName(c.product), Result());
        Frames(3);
        EXPECT_EQ(Journaled(), c.journal);
    }
}

TEST_F(StoreScene, TheCatalogueIsListedInItsOrderWithTheStoresPrices) {
    OpenWith("house");
    int calls = 0;
    std::vector<Velkra::InappProductInformation> items;
    facade->GetInAppInformations([&](const std::vector<Velkra::InappProductInformation>& list) {
        ++calls;
        items = list;
    });
    // No frame has run since the request, so the list is handed over within the call, and just
    // once.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(items.size(), 4u);
    const char* names[] = {"No_Ads", "Coins_small", "Coins_medium", "Coins_large"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(items[i].productName, names[i]);
    EXPECT_EQ(items[3].local_title, "10000 coins");
    EXPECT_EQ(items[3].local_price, "$4.99");

    // The labels were filled once the store was ready, and follow the language.
    EXPECT_EQ(Price(NO_ADS_BUTTON), "$2.99");
    EXPECT_EQ(Price(COINS_MEDIUM_BUTTON), "$1.99");
    engine::Localization::SetCurrentLanguage("FRENCH");
    // No frame runs after the language change either: the labels are rewritten by the change
    // itself.
    EXPECT_EQ(Price(COINS_MEDIUM_BUTTON), "1,99 €");
    engine::Localization::SetCurrentLanguage("JAPANESE");
    EXPECT_EQ(Price("Canvas/Shop/CoinsSmallButton"), "¥120");
}

TEST_F(StoreScene, APurchasePaidButNeverGrantedComesAtTheNextStart) {
    // The last run was stopped between the payment and the grant.
    std::string error;
    // The ledger has to be on disk before the game starts, since the start is what picks up the
    // Pending order.
    ASSERT_TRUE(engine::WriteFileAtomic(
        engine::DataFolder() + "/" + engine::PurchaseLedger::FILE_NAME,
        "lilyvault-purchases 1\nnext 2\nHOUSE-20250101T000000Z-1 Coins_large Consumable Pending\n",
        error))
        << error;
    OpenWith("house");
    // The test buys nothing itself, so all 10000 coins come from the order left in the ledger.
    EXPECT_EQ(gm->CurrCoin(), 10000);
    EXPECT_EQ(SavedCoins(), 10000);
    // And never again.
    Load();
    Frames(SECOND);
    // Granting the order a second time would make this 20000.
    EXPECT_EQ(gm->CurrCoin(), 10000);
}

TEST_F(StoreScene, RestoreFromTheShopGivesBackNoAds) {
    OpenWith("restore-no-ads");
    ASSERT_TRUE(Tap(SHOP_BUTTON));
    Frames(SECOND / 2);
    // Checked beforehand, so that the button's absence later can be put down to the restore.
    EXPECT_TRUE(Active(NO_ADS_BUTTON));
    ASSERT_TRUE(Tap(RESTORE_BUTTON));
    Frames(2);
    EXPECT_TRUE(engine::Services::AdsRemoved());
    EXPECT_FALSE(Active(NO_ADS_BUTTON)) << "the removed mark shows at once";
    EXPECT_TRUE(Active(REMOVED_MARK));
    EXPECT_EQ(gm->CurrCoin(), 0);
}

TEST_F(StoreScene, AfterNoAdsARetryShowsNoInterstitialAndTheShopItsMark) {
    // The run without the purchase is the control: it shows that this retry does bring an
    // interstitial, without which a count of 0 in the second run would prove nothing.
    for (const bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "with No_Ads" : "without");
        OpenWith("succeed");
        if (bought) {
            ASSERT_TRUE(Tap(SHOP_BUTTON));
            Frames(SECOND / 2);
            ASSERT_TRUE(Tap(NO_ADS_BUTTON));
            Frames(2);
            ASSERT_TRUE(engine::Services::AdsRemoved());
            ASSERT_TRUE(Tap("Canvas/Shop/BackButton"));
            Frames(SECOND / 2);
        }
        facade->InterstitialWaitCount = 0;  // every request shows one
        auto& ads = dynamic_cast<engine::ScriptedAdProvider&>(engine::Services::Ads());
        PlayFromTheLobby();
        ThrowIntoPlay();
        FlyIntoDeathAt(0.4f);  // high enough up for a revival
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, SECOND));
        Frames(4 * SECOND);
        ASSERT_TRUE(Tap(gametest::paths::RETRY_BUTTON));
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::READY; }, 3 * SECOND));
        // The total is compared, not a difference, so the count has to start from 0 at each
        // OpenWith; the first run leaves it at 1.
        EXPECT_EQ(ads.interstitialShows, bought ? 0 : 1);

        // The pause button is tapped only once the fade after the retry has ended.
        ASSERT_TRUE(RunUntil([&] { return !gm->fader.Get()->isPlaying; }, 3 * SECOND));
        ASSERT_TRUE(Tap(gametest::paths::PAUSE_BUTTON));
        Frames(SECOND / 2);
        EXPECT_EQ(Active(PAUSE_NO_ADS_BUTTON), !bought);
        // Opens the shop directly from the paused game, so its button and mark are checked without
        // going back to the main menu.
        gm->ShowUI(UIState::SHOP);
        EXPECT_EQ(Active(NO_ADS_BUTTON), !bought);
        EXPECT_EQ(Active(REMOVED_MARK), bought);
        engine::Services::SetAdsRemoved(false);
    }
}

}  // namespace
