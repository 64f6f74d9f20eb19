// The rating dialog's allowance over the settings store, with a clock the test turns, and the
// addresses it may open.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/services/HouseRatingProvider.h"
#include "engine/services/RatingPolicy.h"
#include "engine/services/ScriptedRatingProvider.h"

namespace {

using engine::RatingOutcome;
using engine::RatingPolicy;

constexpr std::int64_t DAY = RatingPolicy::DAY_SECONDS;
std::int64_t now = 1'700'000'000;

class RatingPolicyTest : public testing::Test {
protected:
    RatingPolicyTest() { engine::SettingsStore::SetMain(engine::SettingsStore::InMemory()); }
    ~RatingPolicyTest() override {
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    }
    RatingPolicy policy{[] { return now; }};
};

TEST_F(RatingPolicyTest, ThreeDialogsAYear) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(policy.Allows()) << i;
        policy.RecordShown();
        policy.RecordOutcome(i == 0 ? RatingOutcome::Postponed : RatingOutcome::Cancelled);
        now += 30 * DAY;
    }
    EXPECT_FALSE(policy.Allows());  // the fourth within the year
    // A year after the first, one place is free again; then none.
    now += (365 - 90) * DAY;
    ASSERT_TRUE(policy.Allows());
    policy.RecordShown();
    EXPECT_FALSE(policy.Allows());
    EXPECT_EQ(policy.ShownInWindow().size(), 3u);
    // A clock set back does not lock the dialog away for good.
    now -= 2 * 365 * DAY;
    EXPECT_TRUE(policy.Allows());
}

TEST_F(RatingPolicyTest, RatedOrRefusedNeverAgain) {
    for (const RatingOutcome answer :
         {RatingOutcome::Rated, RatingOutcome::Refused, RatingOutcome::Feedback}) {
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        policy.RecordShown();
        policy.RecordOutcome(answer);
        now += 10 * 365 * DAY;
        EXPECT_FALSE(policy.Allows()) << engine::RatingOutcomeName(answer);
    }
    // Entries that are no times are passed over, not trusted.
    engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    engine::SettingsStore::Main().SetString(RatingPolicy::SHOWN_KEY,
                                            "x " + std::to_string(now) + " 12abc -5");
    EXPECT_EQ(policy.ShownInWindow().size(), 1u);
    EXPECT_TRUE(policy.Allows());
}

// The scripted service keeps the same allowance and waits for the same moment.
TEST_F(RatingPolicyTest, ScriptedDialogsWaitForTheirMomentAndKeepTheAllowance) {
    engine::ScriptedRatingProvider rating(RatingOutcome::Postponed, policy);
    bool moment = false;
    for (int i = 0; i < 3; ++i) {
        engine::RatingDialogTexts texts;
        texts.title = "t";
        texts.title += std::to_string(i);
        ASSERT_TRUE(rating.Request(texts, [&] { return moment; }));
        EXPECT_FALSE(rating.Request({}, nullptr)) << "one request at a time";
        moment = false;
        rating.Tick(0.0f);
        EXPECT_TRUE(rating.IsPending());
        moment = true;
        rating.Tick(0.0f);
        EXPECT_TRUE(rating.IsShowing());
        rating.Tick(0.0f);
        EXPECT_FALSE(rating.IsShowing());
    }
    EXPECT_FALSE(rating.CanRequest());
    EXPECT_FALSE(rating.Request({}, nullptr));
    EXPECT_EQ(rating.shown.size(), 3u);
    EXPECT_EQ(rating.shown[2].title, "t2");
    EXPECT_EQ(rating.requested.size(), 7u);
}

TEST(RatingAddresses, OnlyHttpsAddressesWithAHost) {
    for (const char* good : {"https://lilyvault.example/store", "HTTPS://a.example:8443/x?y=1#z",
                             "https://[::1]/feedback"})
        EXPECT_TRUE(engine::IsHttpsAddress(good)) << good;
    for (const char* bad :
         {"", "http://lilyvault.example/", "javascript:alert(1)", "https:/x", "//evil.example",
          "https://good.example@evil.example/", "file:///etc/passwd", " https://a.example/",
          "https://", "data:text/html,hi", "https://a.example/\n"})
        EXPECT_FALSE(engine::IsHttpsAddress(bad)) << "\"" << bad << "\"";
}

}  // namespace
