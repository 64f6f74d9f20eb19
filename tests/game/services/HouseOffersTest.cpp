// The house advertisements on the desktop advertise the game itself: each full-screen one shows
// the next of the game's offers (a skin the player does not own, pictured, with its price; the
// coin packs; removing advertisements), in the player's language, over a backdrop nothing of
// the game shows through.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/i18n/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/HouseOfferSource.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using namespace gametest::paths;

class HouseOffersTest : public gametest::ShippedGameTest {
protected:
    void SetUp() override {
        adsOutcome = "house";
        Open(540, 960);
        house = dynamic_cast<engine::HouseAdProvider*>(&engine::Services::Ads());
        ASSERT_NE(house, nullptr) << "the desktop's advertisements are the house ones";
    }
    // An interstitial loaded, shown and up; the offer on it.
    engine::HouseOffer ShowOne() {
        house->LoadInterstitial();
        EXPECT_TRUE(RunUntil([&] { return house->IsInterstitialReady(); }, SECOND));
        house->ShowInterstitial();
        Frames(2);
        EXPECT_TRUE(house->IsShowing());
        return house->OfferShown().value_or(engine::HouseOffer{});
    }
    void CloseIt() {
        Frames(static_cast<int>(engine::HouseAdProvider::INTERSTITIAL_CLOSE_SECONDS * SECOND) + 2);
        EXPECT_TRUE(Tap("HouseAdvertisement/Panel/CloseButton"));
        Frames(1);
        EXPECT_FALSE(house->IsShowing());
    }
    // Over the upper half of an interface element (the lower half of Continue lies under the
    // advertisement's countdown bar).
    glm::vec3 MeanOver(const std::string& path) {
        glm::vec3 corners[4];
        Find(path)->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const int top = 960 - static_cast<int>(corners[2].y);
        const int middle = 960 - static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
        return Mean(static_cast<int>(corners[0].x), top, static_cast<int>(corners[2].x), middle);
    }
    // The mean colour of pixels x0..x1, y0..y1 from the top-left of the latest frame.
    glm::vec3 Mean(int x0, int y0, int x1, int y1) {
        const std::vector<std::uint8_t> rgba = Scene().Pixels();
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 540 + x) * 4];
                sum += glm::vec3(p[0], p[1], p[2]);
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    }

    engine::HouseAdProvider* house = nullptr;
};

TEST_F(HouseOffersTest, EachAdvertisementShowsTheNextOfTheGamesOffers) {
    std::set<std::string> titles;
    bool sawSkin = false;
    for (int shown = 0; shown < 5; ++shown) {
        const engine::HouseOffer offer = ShowOne();
        EXPECT_FALSE(offer.title.empty()) << "advertisement " << shown << " offers nothing";
        titles.insert(offer.title);
        if (offer.picture) {
            // A skin: one the player does not own yet (a first run owns the first), at the price
            // of choosing it directly with one skin owned.
            sawSkin = true;
            const auto* art = Find("HouseAdvertisement/Panel/Art")->GetComponent<engine::Image>();
            EXPECT_EQ(art->Sprite(), offer.picture) << "the skin's picture is not on the panel";
            EXPECT_NE(offer.title, engine::Localization::Translate("Skin_name_0"));
            EXPECT_EQ(offer.detail, std::to_string(HouseOfferSource::DirectSkinPrice(1)));
            EXPECT_EQ(offer.detailIcon, "coin");
        }
        CloseIt();
    }
    EXPECT_TRUE(sawSkin) << "no skin was offered";
    for (const char* product :
         {"Shop_coinsSmall", "Shop_coinsMedium", "Shop_coinsLarge", "Shop_noAds"})
        EXPECT_EQ(titles.count(engine::Localization::Translate(product)), 1u) << product;
}

// Over the cleared stage, the advertisement hides everything: Continue does not show through.
TEST_F(HouseOffersTest, TheBackdropHidesTheGameBeneath) {
    PlayFromTheLobby();
    ThrowIntoPlay();
    CrossTheGoal();
    ASSERT_TRUE(RunUntil([&] { return ContinueUsable(); }, 20 * SECOND));
    const glm::vec3 continueAlone = MeanOver(CLEAR_CONTINUE);
    ShowOne();
    const glm::vec3 covered = MeanOver(CLEAR_CONTINUE);
    const glm::vec3 backdrop = Mean(0, 920, 40, 960);  // the bottom-left corner
    EXPECT_GT(glm::length(continueAlone - covered), 100.0f);
    EXPECT_LT(glm::length(covered - backdrop), 2.0f)
        << "Continue shows through the advertisement: (" << covered.r << ", " << covered.g << ", "
        << covered.b << ") where the backdrop is (" << backdrop.r << ", " << backdrop.g << ", "
        << backdrop.b << ")";
}

}  // namespace
