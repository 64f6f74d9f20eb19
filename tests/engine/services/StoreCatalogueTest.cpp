// The store catalogue as shipped, the prices written each currency's way, and catalogues that
// must not pass, each named by file and field.

#include <gtest/gtest.h>

#include <string>

#include "engine/services/StoreCatalogue.h"
#include "tests/support/Files.h"

namespace {

// The shipped store.json is parsed and its products and prices are checked by language,
// FormatPrice is tried on currencies defined here, and altered copies of the catalogue must be
// refused. Shipped reads the file anew on each call, so the refusal test can edit the text it
// gets. Expected prices, product positions and search strings all follow the shipped file, so a
// change to it may need one here.
std::string Shipped() {
    return testsupport::ReadFile(std::string(LILY_CONTENT_DIR) + "/data/store.json");
}

TEST(StoreCatalogue, ShippedCatalogueSellsTheFourProductsPricedForEachLanguage) {
    std::string error;
    const std::optional<engine::StoreCatalogue> catalogue =
        engine::ParseStoreCatalogue(Shipped(), "store.json", &error);
    ASSERT_TRUE(catalogue) << error;
    const std::vector<engine::StoreProduct> english = catalogue->LocalizedAll("ENGLISH");
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(english[0].id, "No_Ads");
    EXPECT_EQ(english[0].type, engine::ProductType::NonConsumable);
    EXPECT_EQ(english[1].id, "Coins_small");
    EXPECT_EQ(english[1].localizedTitle, "1000 coins");

    struct Case {
        const char* language;
        const char* price;
    };
    const Case cases[] = {{"ENGLISH", "$0.99"},
                          {"FRENCH", "0,99 €"},
                          {"GERMAN", "0,99 €"},
                          {"JAPANESE", "¥120"},
                          {"KOREAN", "₩1,200"},
                          {"PORTUGUESE", "R$ 5,90"},
                          {"T_CHINESE", "NT$30"},
                          {"RUSSIAN", "89 ₽"},
                          // A language the catalogue does not know reads as English.
                          {"KLINGON", "$0.99"}};
    for (const Case& c : cases) {
        const std::optional<engine::StoreProduct> small =
            catalogue->Localized("Coins_small", c.language);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->localizedPrice, c.price) << c.language;
    }
    // An id that matches no product gives an empty result rather than some default product, unlike
    // an unknown language.
    EXPECT_FALSE(catalogue->Localized("", "ENGLISH"));
}

TEST(StoreCatalogue, PricesAreWrittenTheCurrencysWay) {
    // The number takes the place of the # in the pattern. After the pattern come the count of
    // decimals, the decimal mark and the thousands separator, and amounts are whole numbers of the
    // smallest unit.
    const engine::CurrencyFormat dollars{"$#", 2, ".", ","};
    const engine::CurrencyFormat euros{"# €", 2, ",", "."};
    const engine::CurrencyFormat yen{"¥#", 0, ".", ","};
    // An empty separator leaves the thousands ungrouped: 1234567 with three decimals becomes
    // 1234.567.
    const engine::CurrencyFormat dinar{"# KWD", 3, ".", ""};
    struct Case {
        long long amount;
        const engine::CurrencyFormat& currency;
        const char* written;
    };
    // With two decimals, 5 is padded to 0.05, and 123456789 splits into 1234567 and 89 before the
    // commas go in. The minus sign belongs to the number, so it lands after the dollar sign.
    const Case cases[] = {{0, dollars, "$0.00"},
                          {5, dollars, "$0.05"},
                          {99, dollars, "$0.99"},
                          {123456789, dollars, "$1,234,567.89"},
                          {123456, euros, "1.234,56 €"},
                          {100000, yen, "¥100,000"},
                          {999, yen, "¥999"},
                          {1234567, dinar, "1234.567 KWD"},
                          {-250, dollars, "$-2.50"}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::FormatPrice(c.amount, c.currency), c.written) << c.amount;
}

TEST(StoreCatalogue, BrokenCataloguesAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::string from, to;  // the change to the shipped text
        const char* field;
    };
    // Only the first match in the text is changed, so the index in the expected field depends on
    // the order of the products: the first \"USD\": 99, is expected in products[1].
    const Case cases[] = {
        {"a title missing", "\"ENGLISH\": \"Remove ads\",", "", "products[0].titles.ENGLISH"},
        {"a price missing", "\"USD\": 99,", "", "products[1].prices.USD"},
        {"a negative price", "\"USD\": 199,", "\"USD\": -1,", "products[2].prices.USD"},
        {"an id twice", "\"id\": \"Coins_large\"", "\"id\": \"Coins_small\"", "products[3].id"},
        {"an id with a space", "\"id\": \"Coins_large\"", "\"id\": \"Coins large\"",
         "products[3].id"},
        {"a format without its amount", "\"format\": \"$#\"", "\"format\": \"$\"",
         "currencies.USD.format"},
        {"a language without a currency", "\"RUSSIAN\": \"RUB\"", "\"RUSSIAN\": \"XYZ\"",
         "languageCurrencies.RUSSIAN"},
        {"an unknown product kind", "\"type\": \"Consumable\"", "\"type\": \"Edible\"", "type"},
    };
    for (const Case& c : cases) {
        std::string text = Shipped();
        const std::size_t at = text.find(c.from);
        // If the shipped text no longer holds the search string, the test must stop here, because
        // replace throws std::out_of_range when given npos.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        // The path is only a label for messages. It differs from the one the text was read from,
        // so finding it in the error shows that the name passed in is the one reported.
        EXPECT_FALSE(engine::ParseStoreCatalogue(text, "respack/data/store.json", &error))
            << c.what;
        EXPECT_NE(error.find("respack/data/store.json"), std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
