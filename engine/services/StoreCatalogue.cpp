/*
 * Turns the "store" data asset into a checked catalogue, and the catalogue into products ready to
 * display. LoadStoreCatalogue reads the text from the data archive and hands it to
 * ParseStoreCatalogue, which fills the structures through their Fields functions and then runs the
 * cross-field rules in Check. Localized later joins a product with a title, and through the
 * language's currency with a price that FormatPrice writes out. Loading stops at the first failure
 * with a message, while the lookups tolerate gaps by falling back or leaving a text empty.
 */
#include "engine/services/StoreCatalogue.h"

#include <cstdlib>
#include <memory>

#include "engine/assets/Archive.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Fields.h"
#include "engine/i18n/LocalizationTable.h"

namespace engine {

namespace {

constexpr const char* KIND = "store catalogue";
// Appended to the assets folder as it stands, so the leading slash is needed.
constexpr const char* DATA_ARCHIVE = "/respack/data";
constexpr std::string_view FALLBACK_LANGUAGE = "ENGLISH";
// The refusal text in Check spells this limit out as "0 to 3", so the two must change together.
constexpr int MAX_DECIMALS = 3;

const EnumName<ProductType> PRODUCT_TYPE_NAMES[] = {
    {ProductType::Consumable, "Consumable"},
    {ProductType::NonConsumable, "NonConsumable"},
    {ProductType::Subscription, "Subscription"},
};

// Compares plain character ranges instead of calling isalnum, so the result does not depend on the
// locale. An empty id is refused.
bool IsIdentifier(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The rules a Fields function cannot check alone; the first problem, or an empty string.
std::string Check(const StoreCatalogue& catalogue, const std::string& fileName) {
    auto problem = [&](const std::string& field, std::string_view what) {
        return DataError(fileName, KIND, field, what);
    };
    // Checked first because the product loop below would pass an empty list without a word.
    if (catalogue.products.empty()) return problem("products", "lists no product");
    for (const auto& [code, currency] : catalogue.currencies) {
        const std::string at = std::string("currencies.").append(code);
        // The first and last '#' are at the same place only when there is exactly one: "$#" gives
        // 1 and 1, while "##" gives 0 and 1 and is refused.
        if (currency.format.find('#') == std::string::npos ||
            currency.format.find('#') != currency.format.rfind('#'))
            return problem(at + ".format", "should hold one '#' where the amount goes");
        if (currency.decimals < 0 || currency.decimals > MAX_DECIMALS)
            return problem(at + ".decimals", "should be 0 to 3");
    }
    // This loop finds languages without a currency; the next one finds entries for names that are
    // not languages. Both are needed for the keys to match LANGUAGE_NAMES exactly.
    for (std::string_view language : LANGUAGE_NAMES) {
        const auto it = catalogue.languageCurrencies.find(std::string(language));
        if (it == catalogue.languageCurrencies.end())
            return problem(std::string("languageCurrencies.").append(language), "is missing");
        if (!catalogue.currencies.contains(it->second))
            return problem("languageCurrencies." + it->first,
                           "names the currency '" + it->second + "', which is not listed");
    }
    for (const auto& [language, code] : catalogue.languageCurrencies) {
        if (LanguageIndex(language) < 0)
            return problem("languageCurrencies." + language, "is not an interface language");
    }
    for (std::size_t i = 0; i < catalogue.products.size(); ++i) {
        const CatalogueProduct& product = catalogue.products[i];
        if (!IsIdentifier(product.id))
            return problem(ElementPath("products", i, "id"),
                           "should be letters, digits and '_' only");
        // Only earlier products are compared, so a repeated id is reported at its second place.
        // Find returns the first match, which would make a later duplicate unreachable.
        for (std::size_t j = 0; j < i; ++j) {
            if (catalogue.products[j].id == product.id)
                return problem(ElementPath("products", i, "id"),
                               "repeats the product '" + product.id + "'");
        }
        for (std::string_view language : LANGUAGE_NAMES) {
            const auto it = product.titles.find(std::string(language));
            if (it == product.titles.end() || it->second.empty())
                return problem(ElementPath("products", i, "titles.") + std::string(language),
                               "is missing");
        }
        for (const auto& [language, title] : product.titles) {
            if (LanguageIndex(language) < 0)
                return problem(ElementPath("products", i, "titles.") + language,
                               "is not an interface language");
        }
        // Walks the listed currencies to find missing or negative prices; zero is allowed. The
        // loop after it walks the product's own prices to find codes that no listed currency
        // explains.
        for (const auto& [code, currency] : catalogue.currencies) {
            const auto it = product.prices.find(code);
            if (it == product.prices.end())
                return problem(ElementPath("products", i, "prices.") + code, "is missing");
            if (it->second < 0)
                return problem(ElementPath("products", i, "prices.") + code,
                               "should not be negative");
        }
        for (const auto& [code, amount] : product.prices) {
            if (!catalogue.currencies.contains(code))
                return problem(ElementPath("products", i, "prices.") + code,
                               "is in a currency that is not listed");
        }
    }
    return {};
}

}  // namespace

void CurrencyFormat::Fields(FieldVisitor& f) {
    f.Field("format", format);
    f.Field("decimals", decimals);
    f.Field("decimalMark", decimalMark);
    f.Field("groupMark", groupMark);
}

void CatalogueProduct::Fields(FieldVisitor& f) {
    f.Field("id", id);
    f.Field("type", type, PRODUCT_TYPE_NAMES);
    f.Field("titles", titles);
    f.Field("prices", prices);
}

void StoreCatalogue::Fields(FieldVisitor& f) {
    f.Field("currencies", currencies);
    f.Field("languageCurrencies", languageCurrencies);
    f.Field("products", products);
}

// Linear search in catalogue order. The pointer refers to an element of products, so it is valid
// only while the catalogue lives and that vector is not changed.
const CatalogueProduct* StoreCatalogue::Find(std::string_view id) const {
    for (const CatalogueProduct& product : products)
        if (product.id == id) return &product;
    return nullptr;
}

std::optional<StoreProduct> StoreCatalogue::Localized(std::string_view id,
                                                      std::string_view language) const {
    const CatalogueProduct* product = Find(id);
    if (!product) return std::nullopt;
    // Title and currency fall back separately, so a language with a title but no currency entry
    // keeps its own title and takes the fallback currency.
    auto currencyOf = languageCurrencies.find(std::string(language));
    if (currencyOf == languageCurrencies.end())
        currencyOf = languageCurrencies.find(std::string(FALLBACK_LANGUAGE));
    auto title = product->titles.find(std::string(language));
    if (title == product->titles.end())
        title = product->titles.find(std::string(FALLBACK_LANGUAGE));

    StoreProduct out;
    out.id = product->id;
    out.type = product->type;
    if (title != product->titles.end()) out.localizedTitle = title->second;
    // A catalogue filled without ParseStoreCatalogue has not been through Check, so each lookup is
    // tested; a missing link leaves the price text empty instead of dereferencing an end iterator.
    if (currencyOf != languageCurrencies.end()) {
        const auto currency = currencies.find(currencyOf->second);
        const auto price = product->prices.find(currencyOf->second);
        if (currency != currencies.end() && price != product->prices.end())
            out.localizedPrice = FormatPrice(price->second, currency->second);
    }
    return out;
}

std::vector<StoreProduct> StoreCatalogue::LocalizedAll(std::string_view language) const {
    std::vector<StoreProduct> all;
    all.reserve(products.size());
    // Each id comes from the catalogue itself, so Find succeeds and the optional always holds a
    // value here.
    for (const CatalogueProduct& product : products)
        all.push_back(*Localized(product.id, language));
    return all;
}

std::optional<StoreCatalogue> ParseStoreCatalogue(std::string_view text,
                                                  const std::string& fileName, std::string* error) {
    StoreCatalogue catalogue;
    // Check runs only after the whole text has been read into the structure, since its rules
    // compare fields with one another.
    if (!ReadData(text, fileName, KIND, catalogue, error)) return std::nullopt;
    if (std::string problem = Check(catalogue, fileName); !problem.empty()) {
        if (error) *error = std::move(problem);
        return std::nullopt;
    }
    return catalogue;
}

std::optional<StoreCatalogue> LoadStoreCatalogue(const std::string& assetsFolder,
                                                 std::string* error) {
    const std::string path = assetsFolder + DATA_ARCHIVE;
    const std::unique_ptr<Archive> archive = Archive::Open(path);
    if (!archive) {
        if (error) *error = "the data archive " + path + " cannot be opened";
        return std::nullopt;
    }
    const std::optional<std::string> text = archive->LoadText(StoreCatalogue::ASSET_NAME);
    if (!text) {
        if (error) *error = path + " holds no readable " + StoreCatalogue::ASSET_NAME + ".json";
        return std::nullopt;
    }
    // The joined path is never opened; it only tells the reader of an error message which archive
    // and entry are at fault.
    return ParseStoreCatalogue(*text, path + "/" + StoreCatalogue::ASSET_NAME + ".json", error);
}

// Works in integers throughout, so no rounding can creep in. With 2 decimals 123456 splits into
// 1234 and 56, the whole part is grouped, the fraction is padded, and the result replaces the '#'.
std::string FormatPrice(long long amount, const CurrencyFormat& currency) {
    const bool negative = amount < 0;
    // Negating in unsigned arithmetic is defined even for the smallest long long, whose positive
    // counterpart does not fit the signed type.
    unsigned long long value = negative ? 0ULL - static_cast<unsigned long long>(amount)
                                        : static_cast<unsigned long long>(amount);
    // Ten to the power of decimals: 1 for 0 decimals, 100 for 2. The limit in Check keeps this far
    // from overflowing.
    unsigned long long unit = 1;
    for (int i = 0; i < currency.decimals; ++i)
        unit *= 10;
    const std::string whole = std::to_string(value / unit);
    std::string number;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A mark goes in wherever the digits left are a multiple of three: "1234567" gets one
        // before index 1 (6 left) and index 4 (3 left). The test on i keeps "123" from starting
        // with a mark.
        if (i > 0 && (whole.size() - i) % 3 == 0) number += currency.groupMark;
        number += whole[i];
    }
    if (currency.decimals > 0) {
        std::string fraction = std::to_string(value % unit);
        const auto width = static_cast<std::size_t>(currency.decimals);
        number += currency.decimalMark;
        // to_string drops leading zeros: 105 with 2 decimals leaves 5, which must be written "05"
        // to give 1.05 and not 1.5.
        if (fraction.size() < width) number.append(width - fraction.size(), '0');
        number += fraction;
    }
    // The sign joins the number before the format is applied, so -99 in "$#" becomes "$-0.99".
    if (negative) number = std::string("-").append(number);
    std::string out = currency.format;
    if (const std::size_t at = out.find('#'); at != std::string::npos) out.replace(at, 1, number);
    return out;
}

}  // namespace engine
