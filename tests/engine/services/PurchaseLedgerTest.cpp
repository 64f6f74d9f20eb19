// The purchase ledger against crashes: a coin pack bought by a small game that keeps its balance
// in a save file, the process stopped after each step of a purchase, and the game started again
// on the files it left. The grant must come exactly once whatever the step.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/services/PurchaseLedger.h"
#include "engine/services/ScriptedStoreProvider.h"
#include "engine/services/StoreCatalogue.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::PurchaseLedger;

// Each test works in a temporary folder that the Ledger fixture empties first, and several of them
// reopen a PurchaseLedger there to see what survived. LedgerGame joins a ledger to a coin balance
// over two files in that folder, so destroying one game and constructing another stands for a
// restart. A purchase runs AddPaid, BeginGrant, the coins, the save and FinishGrant, and Buy can
// stop it after each of these. The restore test takes the same path through a scripted store, and
// the last tests give the ledger damaged, unreadable or malformed input.
constexpr int PACK = 1000;

// A game that saves its balance as text and grants the way the services facade does: the
// ledger's BeginGrant, the coins, the save, FinishGrant.
class LedgerGame {
public:
    explicit LedgerGame(const fs::path& folder)
        : save_((folder / "balance.save").string()),
          ledger_(PurchaseLedger::Open((folder / PurchaseLedger::FILE_NAME).string(), save_)) {
        const std::string text = testsupport::ReadFile(save_);
        // An empty text counts as 0 coins, since std::stoi throws std::invalid_argument on one.
        coins = text.empty() ? 0 : std::stoi(text);
    }

    // Kept in the order of a purchase, because Buy compares steps with >. Each value names the
    // last step that is completed.
    enum Step { PAID, MARKED, GRANTED, SAVED, CONSUMED };

    // Buys a pack, stopping after `last` as a crash would.
    void Buy(Step last) {
        std::string error;
        const auto order =
            ledger_.AddPaid("Coins_small", engine::ProductType::Consumable, "TEST", error);
        // ASSERT_TRUE leaves only the function it stands in, so the calling test runs on with the
        // failure recorded. It also guards the dereference of order below.
        ASSERT_TRUE(order) << error;
        if (last > PAID) Deliver(*order, last);
    }
    // What a start does once the store is ready: every undelivered order, granted.
    void DeliverUndelivered() {
        for (const PurchaseLedger::Order& order : ledger_.Undelivered())
            Deliver(order, CONSUMED);
    }
    void Save() {
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomic(save_, std::to_string(coins), error)) << error;
    }
    // Counts the orders whose grant is still open. The two comparisons joined by || give a bool,
    // which adds 1 or 0.
    int Unsettled() const {
        int count = 0;
        for (const PurchaseLedger::Order& order : ledger_.Orders())
            count += order.state == PurchaseLedger::State::Pending ||
                     order.state == PurchaseLedger::State::Granting;
        return count;
    }

    int coins = 0;

private:
    // Walks the steps of a grant and returns right after `last`, so the files are left as a crash
    // there would leave them. PAID needs no case here, because Buy stops before calling this.
    void Deliver(const PurchaseLedger::Order& order, Step last) {
        ASSERT_TRUE(ledger_.BeginGrant(order.orderId));
        if (last == MARKED) return;
        coins += PACK;
        // The new coins are in memory only at this point: the save still holds the old balance, so
        // the next start has to grant them again.
        if (last == GRANTED) return;
        Save();
        if (last == SAVED) return;
        // Must come after the save. If the order were closed first, a stop between the two would
        // lose coins that were paid for.
        ledger_.FinishGrant(order.orderId);
    }

    // Declared before ledger_, because members are initialised in the order of declaration and the
    // constructor passes save_ to PurchaseLedger::Open.
    std::string save_;
    PurchaseLedger ledger_;
};

class Ledger : public testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder is emptied first in case an earlier process with the same id left files behind.
    Ledger() : folder(fs::temp_directory_path() / ("lily-ledger-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Ledger() override { fs::remove_all(folder); }
    std::string LedgerPath() const { return (folder / PurchaseLedger::FILE_NAME).string(); }
    // Goes by the \".bad-\" within the name, so a test need not know the rest of the name the
    // ledger gives a file it moves.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".bad-") != std::string::npos)
                aside.push_back(entry.path());
        return aside;
    }
    fs::path folder;
};

TEST_F(Ledger, ACrashAtAnyStepOfAPurchaseGrantsItExactlyOnce) {
    const struct {
        const char* after;
        LedgerGame::Step last;
    } rows[] = {{"the payment", LedgerGame::PAID},
                {"the ledger's grant note", LedgerGame::MARKED},
                {"the grant", LedgerGame::GRANTED},
                {"the save", LedgerGame::SAVED},
                {"the consume", LedgerGame::CONSUMED}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("a crash after ") + row.after);
        // Each row needs an empty folder, or the orders and the balance of the row before would be
        // counted in this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            LedgerGame game(folder);
            game.coins = 450;
            game.Save();
            game.Buy(row.last);
        }  // the crash: nothing more is written
        // After a crash at GRANTED the disk holds 450, so the first restart must add 1000. After
        // one at SAVED it holds 1450 already, and the same restart must add nothing. The second
        // restart shows that the first left no order to be granted again.
        for (int restart = 1; restart <= 2; ++restart) {
            LedgerGame game(folder);
            game.DeliverUndelivered();
            EXPECT_EQ(game.coins, 450 + PACK) << "restart " << restart;
            EXPECT_EQ(game.Unsettled(), 0) << "restart " << restart;
        }
    }
}

TEST_F(Ledger, AGrantNotSavedYetIsSettledByTheNextSaveOfTheGame) {
    {
        LedgerGame game(folder);
        game.Buy(LedgerGame::GRANTED);  // the save of the grant failed...
        game.coins += 3;                // ...coins picked up later...
        game.Save();                    // ...and a later save point took them all to the disk
    }
    LedgerGame game(folder);
    game.DeliverUndelivered();
    // The game held 1000 coins, then 1003, and saved 1003 without calling FinishGrant. A ledger
    // that went by the missing FinishGrant alone would grant again and give 2003.
    EXPECT_EQ(game.coins, PACK + 3);
    EXPECT_EQ(game.Unsettled(), 0);
}

TEST_F(Ledger, RestoreAfterAReinstallGivesBackTheNonConsumablesOnly) {
    std::string error;
    std::optional<engine::StoreCatalogue> catalogue = engine::ParseStoreCatalogue(
        testsupport::ReadFile(std::string(LILY_CONTENT_DIR) + "/data/store.json"), "store.json",
        &error);
    ASSERT_TRUE(catalogue) << error;
    const std::string save = (folder / "balance.save").string();
    // Plays one run of a game on the files in the folder and returns, in order, the products
    // granted and \"restored\" when a restore ends. The last Tick brings out what body asked for.
    const auto run = [&](auto&& body) {
        engine::ScriptedStoreProvider store(engine::ScriptedStoreOutcome::Succeed, catalogue,
                                            PurchaseLedger::Open(LedgerPath(), save));
        std::vector<std::string> reports;
        // Both subscriptions are made before Initialize and the first Tick, so nothing raised
        // while the store starts is missed.
        engine::Subscription bought =
            store.PurchaseCompleted.Subscribe([&](const engine::StorePurchase& purchase) {
                reports.push_back(purchase.productId);
                ASSERT_TRUE(store.BeginGrant(purchase.orderId));
                // The added \"+\" stands for the game's save with the grant in it: the file must
                // change between BeginGrant and FinishGrant, as it does in LedgerGame::Deliver.
                testsupport::WriteFile(save, testsupport::ReadFile(save) + "+");
                store.FinishGrant(purchase.orderId);
            });
        engine::Subscription restored =
            store.RestoreCompleted.Subscribe([&] { reports.push_back("restored"); });
        store.Initialize();
        store.Tick(0.0f);
        body(store);
        store.Tick(0.0f);
        return reports;
    };
    EXPECT_EQ(run([](engine::StoreProvider& store) {
                  store.Purchase("No_Ads");
                  store.Tick(0.0f);
                  store.Purchase("Coins_large");
              }),
              (std::vector<std::string>{"No_Ads", "Coins_large"}));
    // Only the save goes. The ledger file stays and plays the store account, which is how the next
    // run still knows of No_Ads, while Coins_large was consumed and does not return.
    fs::remove(save);  // reinstalled: a fresh save, the same store account
    EXPECT_EQ(run([](engine::StoreProvider& store) { store.Restore(); }),
              (std::vector<std::string>{"No_Ads", "restored"}));
}

TEST_F(Ledger, ADamagedLedgerIsMovedAsideAndItsBackupTakesItsPlace) {
    {
        PurchaseLedger ledger = PurchaseLedger::Open(LedgerPath(), "");
        std::string error;
        ASSERT_TRUE(ledger.AddPaid("No_Ads", engine::ProductType::NonConsumable, "T", error));
        ASSERT_TRUE(ledger.AddPaid("Coins_small", engine::ProductType::Consumable, "T", error));
    }
    // The first two lines are well formed. The order has Nonsense where its product type belongs
    // and no state after it, so the damage shows only once the orders are parsed.
    testsupport::WriteFile(LedgerPath(), "lilyvault-purchases 1\nnext 3\nT-1 No_Ads Nonsense\n");
    testsupport::LogCapture log;
    PurchaseLedger ledger = PurchaseLedger::Open(LedgerPath(), "");
    EXPECT_TRUE(ledger.CanRecord());
    // The backup holds the ledger before its last write: the first order.
    ASSERT_EQ(ledger.Orders().size(), 1u);
    EXPECT_EQ(ledger.Orders()[0].productId, "No_Ads");
    const std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // Finding Nonsense shows that the file set aside is the damaged one and not the backup.
    EXPECT_NE(testsupport::ReadFile(aside[0]).find("Nonsense"), std::string::npos);
    EXPECT_TRUE(log.Contains("moved it to")) << log.Joined();
}

TEST_F(Ledger, ALedgerThatCannotBeReadIsNeverWrittenOver) {
    fs::create_directories(LedgerPath());  // a folder where the file should be
    testsupport::LogCapture log;
    PurchaseLedger ledger = PurchaseLedger::Open(LedgerPath(), "");
    EXPECT_FALSE(ledger.CanRecord());
    std::string error;
    // A purchase that cannot be recorded is refused with a reason, and the checks below make sure
    // that the folder in the ledger's place is neither replaced nor moved.
    EXPECT_FALSE(ledger.AddPaid("Coins_small", engine::ProductType::Consumable, "T", error));
    EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(LedgerPath()));
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(Ledger, TextThatIsNoLedgerIsRefused) {
    // The rows without a note are an empty text, another version number, a next number of 0, a
    // Consumable in the state Owned, and the order id T-1 given twice.
    const char* texts[] = {
        "",
        "lilyvault-purchases 2\nnext 1\n",
        "lilyvault-purchases 1\nnext 0\n",
        "lilyvault-purchases 1\nnext 2\nT-1 Coins_small Consumable Pending",     // cut short
        "lilyvault-purchases 1\nnext 2\nT-1 Coins_small Consumable Granting\n",  // no mark
        "lilyvault-purchases 1\nnext 2\nT-1 Coins_small Consumable Owned\n",
        "lilyvault-purchases 1\nnext 3\nT-1 No_Ads NonConsumable Owned\nT-1 No_Ads "
        "NonConsumable Owned\n",
    };
    for (const char* text : texts) {
        PurchaseLedger ledger;
        std::string reason;
        EXPECT_FALSE(ledger.Parse(text, reason)) << text;
        EXPECT_FALSE(reason.empty());
    }
    PurchaseLedger written;
    std::string error;
    ASSERT_TRUE(written.AddPaid("No_Ads", engine::ProductType::NonConsumable, "T", error));
    PurchaseLedger read;
    std::string reason;
    ASSERT_TRUE(read.Parse(written.Serialize(), reason)) << reason;
    // Comparing the two texts shows that reading and writing again loses nothing of the order.
    EXPECT_EQ(read.Serialize(), written.Serialize());
}

}  // namespace
