#pragma once
// The store catalogue: the products a store sells, with their titles in every interface language
// and their prices in every currency, and how each currency is written. A data asset ("store"
// in the data archive), read through the Fields visitor:
//
//   {"currencies": {"EUR": {"format": "# €", "decimals": 2, "decimalMark": ",",
//                           "groupMark": " "}, ...},
//    "languageCurrencies": {"FRENCH": "EUR", ...},
//    "products": [{"id": "Coins_small", "type": "Consumable",
//                  "titles": {"ENGLISH": "1000 coins", ...}, "prices": {"EUR": 99, ...}}]}
//
// Prices are whole numbers in the currency's smallest unit (cents for "$0.99" is 99; yen have
// none, so 120 is "¥120"). A player's language picks the currency and its way of writing.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/StoreProvider.h"

namespace engine {

class FieldVisitor;

struct CurrencyFormat {
    std::string format;  // "#" stands for the amount: "$#", "# €", "R$ #"
    int decimals = 2;
    std::string decimalMark = ".";
    std::string groupMark;  // between thousands; empty for none

    void Fields(FieldVisitor& f);
};

struct CatalogueProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> titles;  // by language name
    std::map<std::string, int> prices;          // by currency code, in its smallest unit

    void Fields(FieldVisitor& f);
};

struct StoreCatalogue {
    static constexpr const char* ASSET_NAME = "store";  // "store.json" in respack/data

    std::map<std::string, CurrencyFormat> currencies;
    std::map<std::string, std::string> languageCurrencies;
    std::vector<CatalogueProduct> products;

    void Fields(FieldVisitor& f);

    // The product `id` localized for `language` (a LANGUAGE_NAMES name; an unknown one reads as
    // English); nullopt for a product not in the catalogue.
    std::optional<StoreProduct> Localized(std::string_view id, std::string_view language) const;
    std::vector<StoreProduct> LocalizedAll(std::string_view language) const;
    const CatalogueProduct* Find(std::string_view id) const;
};

// Parses a catalogue and checks what the store relies on: product ids of letters, digits and
// '_', none twice; a title in every interface language and a price of 0 or more in every
// currency for each product; a currency for every language; formats with one '#'. nullopt with
// the first problem in *error, naming `fileName` and the field.
std::optional<StoreCatalogue> ParseStoreCatalogue(std::string_view text,
                                                  const std::string& fileName, std::string* error);

// The catalogue from the data archive under `assetsFolder`; nullopt with one sentence in *error.
std::optional<StoreCatalogue> LoadStoreCatalogue(const std::string& assetsFolder,
                                                 std::string* error);

// `amount` in the currency's smallest unit, written the currency's way: 99 in "$#" is "$0.99",
// 123456 in "# €" with "," and " " is "1 234,56 €".
std::string FormatPrice(long long amount, const CurrencyFormat& currency);

}  // namespace engine
