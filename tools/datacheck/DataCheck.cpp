/*
 * Validates content files before packing and returns the findings as lines of text, empty when
 * nothing is wrong. CheckStore, CheckSkins, CheckLocalization and CheckMaterials can be called in
 * any order; each parses its input with engine or game code and then applies rules the parser does
 * not cover. A text that does not parse yields the parser's own message and is examined no
 * further. CheckLocalization relies on TableTerms to list the terms, since it otherwise looks
 * texts up only by key. CheckMaterials is the one with side effects: it writes and deletes a
 * scratch archive and redirects the engine's log while it loads from it.
 */
#include "tools/datacheck/DataCheck.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizationTable.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/StoreCatalogue.h"
#include "game/data/SkinData.h"
#include "game/shop/IAPManger.h"

namespace lily {

// Looks up each product the game sells in the parsed catalogue and compares its type. Products the
// catalogue holds beyond these four are not reported.
std::vector<std::string> CheckStore(const DataFile& catalogue) {
    std::string error;
    const std::optional<engine::StoreCatalogue> store =
        engine::ParseStoreCatalogue(catalogue.text, catalogue.name, &error);
    if (!store) return {error};
    struct Sold {
        const char* id;
        engine::ProductType type;
    };
    // The ids come from IAPManger's constants, so a changed id there is followed here; a new
    // product needs its own row or it goes unchecked.
    const Sold sold[] = {{IAPManger::NO_ADS, engine::ProductType::NonConsumable},
                         {IAPManger::COINS_SMALL, engine::ProductType::Consumable},
                         {IAPManger::COINS_MEDIUM, engine::ProductType::Consumable},
                         {IAPManger::COINS_LARGE, engine::ProductType::Consumable}};
    std::vector<std::string> problems;
    for (const Sold& product : sold) {
        const engine::CatalogueProduct* found = store->Find(product.id);
        if (!found) {
            problems.push_back(catalogue.name + ": store catalogue field \"products\" lacks the " +
                               "game's product '" + product.id + "'");
        } else if (found->type != product.type) {
            // The text has words for two product types only, which is enough while the table above
            // uses just those two.
            problems.push_back(
                catalogue.name + ": store catalogue product '" + product.id + "' should be " +
                (product.type == engine::ProductType::Consumable ? "Consumable" : "NonConsumable"));
        }
    }
    return problems;
}
namespace {

constexpr std::string_view SKIN_ASSET_PREFIX = "FrogSkin_";
constexpr std::string_view JSON_ENDING = ".json";
constexpr const char* SELECT_TERM = "Skins_selectButton";
constexpr const char* SKIN_NAME_TERM = "Skin_name_";
constexpr const char* LANGUAGE_NAME_TERM = "Language_name_";
constexpr std::string_view VALUE_PLACEHOLDER = "{0}";

bool EndsWith(std::string_view text, std::string_view ending) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap
    // around and substr would throw.
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Gives the name under which CheckMaterials asks for a material, so "a.json" becomes "a"; a name
// without the ending comes back unchanged.
std::string Stem(const std::string& fileName) {
    return EndsWith(fileName, JSON_ENDING)
               ? fileName.substr(0, fileName.size() - JSON_ENDING.size())
               : fileName;
}

// Collects every error line the engine logs while it lives.
class LoggedErrors {
public:
    // The sink captures `this`, so the object must stay where it is, hence the deleted copies.
    // Lines below Error level are dropped while it is installed, not passed on to the previous
    // sink.
    LoggedErrors()
        : previous_(engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
              if (level == engine::LogLevel::Error) lines_.push_back(line);
          })) {}
    ~LoggedErrors() { engine::SetLogSink(std::move(previous_)); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    // Empties the list as it returns it, so each call gives only the lines logged since the last
    // one. CheckMaterials uses this to tie lines to the file being loaded.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    // Declared before previous_ because members are built in this order: the list must exist
    // before previous_'s initialiser installs a sink that writes to it.
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

}  // namespace

// Works in two passes: each file on its own and against those before it, then the whole set of
// indexes. A file that fails to parse enters neither map, so its index can also show up as a gap.
std::vector<std::string> CheckSkins(const std::vector<DataFile>& files) {
    std::vector<std::string> problems;
    std::map<int, std::string> fileOfIndex;
    std::map<std::string, std::string> fileOfName;
    for (const DataFile& file : files) {
        std::string error;
        const std::optional<SkinData> skin = ParseSkinData(file.text, file.name, error);
        if (!skin) {
            problems.push_back(error);
            continue;
        }
        const auto problem = [&](const char* field, const std::string& text) {
            problems.push_back(engine::DataError(file.name, "skin", field, text));
        };
        const std::string idx = std::to_string(skin->skinIdx);
        // The game loads skin k by the asset name FrogSkin_k, so the name is the index.
        const std::string expected = std::string(SKIN_ASSET_PREFIX) + idx + ".json";
        if (file.name != expected)
            problem("skinIdx", "is " + idx + ", so the file must be named " + expected);
        // emplace leaves an existing entry alone, so with three files on one index the second and
        // third both name the first.
        if (const auto [it, fresh] = fileOfIndex.emplace(skin->skinIdx, file.name); !fresh)
            problem("skinIdx", idx + " is already used by " + it->second);
        // A missing name and an empty one count the same, and neither reaches fileOfName, so two
        // unnamed skins are not also reported as duplicates.
        if (!skin->skinName || skin->skinName->empty()) {
            problem("skinName", "should be a name, not empty");
        } else if (const auto [it, fresh] = fileOfName.emplace(*skin->skinName, file.name);
                   !fresh) {
            problem("skinName", "\"" + *skin->skinName + "\" is already used by " + it->second);
        }
        // The flag is checked in both directions: skin 21 must have it false, skin 22 must have it
        // true.
        const bool customTrail = skin->skinIdx >= FIRST_CUSTOM_TRAIL_SKIN;
        if (skin->hasCustomTrail != customTrail) {
            problem("hasCustomTrail", std::string("should be ") + (customTrail ? "true" : "false") +
                                          " for skin " + idx + " (skins from " +
                                          std::to_string(FIRST_CUSTOM_TRAIL_SKIN) +
                                          " have their own trail)");
        }
    }
    // The shop's cards are skins 0 to count - 1: a gap leaves a card without a skin.
    const int count = static_cast<int>(fileOfIndex.size());
    // The count is of distinct indexes, so any gap leaves at least one number below it unused.
    // With 0, 1 and 3 the count is 3 and skin 2 is reported; with 0, 1 and 5 only skin 2 is, as 3
    // and 4 lie past the count. The loop body runs only when the map has an entry, which rbegin
    // needs.
    for (int idx = 0; idx < count; ++idx) {
        if (!fileOfIndex.count(idx)) {
            problems.push_back("skin " + std::to_string(idx) + " has no asset (" +
                               std::string(SKIN_ASSET_PREFIX) + std::to_string(idx) +
                               ".json), but skins run up to " +
                               std::to_string(fileOfIndex.rbegin()->first));
        }
    }
    if (files.empty()) problems.push_back("no skin assets were given");
    return problems;
}

// Walks the text once, character by character, keeping only first cells. Later cells still have to
// be followed, because a quoted one may contain commas and line breaks that do not end it.
std::vector<std::string> TableTerms(std::string_view csv) {
    // Left in place, the UTF-8 byte order mark would become part of the first term and would keep
    // an opening quote there from being seen as the start of the cell.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
    std::vector<std::string> terms;
    std::string term;           // the record's first cell
    std::size_t cellChars = 0;  // characters in the current cell so far
    bool quoted = false;
    bool firstCell = true;
    const auto add = [&](char c) {
        if (firstCell) term += c;
        // Counted for later cells too, since an opening quote is recognised only while the count
        // is 0.
        ++cellChars;
    };
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c != '"') {
                add(c);
            } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
                // A doubled quote inside quotes stands for one: "say ""hi""" reads as say "hi".
                // The extra step of i skips the second, which would otherwise close the cell.
                add('"');
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            // Takes CR LF as one line end; a lone CR or LF also ends a record.
            if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
            // A record of one empty cell is a blank line, which the table skips.
            if (!firstCell || !term.empty()) terms.push_back(std::move(term));
            // A moved-from string has unspecified contents, so it is cleared before the next
            // record is gathered.
            term.clear();
            cellChars = 0;
            firstCell = true;
            continue;
        }
        // A quote further into a cell is ordinary text, so 5" keeps its quote.
        if (c == '"' && cellChars == 0) {
            quoted = true;
        } else if (c == ',') {
            firstCell = false;
            cellChars = 0;
        } else {
            add(c);
        }
    }
    // Adds a last record that has no line end after it; after a final line end both conditions are
    // false and nothing is added.
    if (!firstCell || !term.empty()) terms.push_back(std::move(term));
    return terms;
}

namespace {
int Placeholders(const std::string& text) {
    int count = 0;
    // Resuming one character on cannot count a match twice, as "{0}" never overlaps itself:
    // "{0}{0}" matches at 0 and 3 and gives 2.
    for (std::size_t at = text.find(VALUE_PLACEHOLDER); at != std::string::npos;
         at = text.find(VALUE_PLACEHOLDER, at + 1))
        ++count;
    return count;
}
}  // namespace

// Goes from the columns to the texts of each term, then to the terms that must exist, then to
// repeated skin names. `skinCount` sets which Skin_name_ terms are required and compared; with 0
// none are.
std::vector<std::string> CheckLocalization(const DataFile& table, int skinCount) {
    std::string error;
    const std::optional<engine::LocalizationTable> parsed =
        engine::LocalizationTable::Parse(table.text, table.name, &error);
    if (!parsed) return {error};

    std::vector<std::string> problems;
    for (std::size_t lang = 0; lang < engine::LANGUAGE_COUNT; ++lang) {
        if (!parsed->HasLanguage(static_cast<int>(lang))) {
            problems.push_back(table.name + ": there is no " +
                               std::string(engine::LANGUAGE_NAMES[lang]) + " column");
        }
    }
    // Stops here because a missing column would otherwise add one more line for each term in the
    // table.
    if (!problems.empty()) return problems;

    std::vector<std::string> terms = TableTerms(table.text);
    if (!terms.empty()) terms.erase(terms.begin());  // the header
    for (const std::string& term : terms) {
        for (std::size_t lang = 0; lang < engine::LANGUAGE_COUNT; ++lang) {
            const std::string* text = parsed->Find(term, static_cast<int>(lang));
            // A text of nothing but spaces, tabs or line breaks counts as missing, as does an
            // empty one.
            if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
                problems.push_back(table.name + ": term \"" + term + "\" has no " +
                                   std::string(engine::LANGUAGE_NAMES[lang]) + " text");
                continue;
            }
            // The game fills "{0}" with a value (the stage number): a translation without it
            // would drop the value, one with two would show it twice.
            const std::string* english = parsed->Find(term, 0);
            // Language 0 is the reference. Where it has no text for the term, 0 placeholders are
            // expected, so a translation containing "{0}" is reported as well.
            const int expected = english ? Placeholders(*english) : 0;
            if (Placeholders(*text) != expected) {
                problems.push_back(table.name + ": term \"" + term + "\" has " +
                                   std::to_string(Placeholders(*text)) + " {0} in its " +
                                   std::string(engine::LANGUAGE_NAMES[lang]) +
                                   " text, and the ENGLISH text has " + std::to_string(expected));
            }
        }
    }

    std::vector<std::string> required = {SELECT_TERM};
    for (int idx = 0; idx < skinCount; ++idx)
        required.push_back(SKIN_NAME_TERM + std::to_string(idx));
    for (std::string_view language : engine::LANGUAGE_NAMES)
        required.push_back(LANGUAGE_NAME_TERM + std::string(language));
    for (const std::string& term : required) {
        if (!parsed->HasTerm(term))
            problems.push_back(table.name + ": term \"" + term + "\" is missing");
    }

    // Two cards showing the same name would look like the same skin.
    for (std::size_t lang = 0; lang < engine::LANGUAGE_COUNT; ++lang) {
        // Made anew for each language, so the same name in two languages is no clash.
        std::map<std::string, int> skinOfName;
        for (int idx = 0; idx < skinCount; ++idx) {
            const std::string* name =
                parsed->Find(SKIN_NAME_TERM + std::to_string(idx), static_cast<int>(lang));
            if (!name || name->empty()) continue;  // reported above
            if (const auto [it, fresh] = skinOfName.emplace(*name, idx); !fresh) {
                problems.push_back(table.name + ": term \"" + SKIN_NAME_TERM + std::to_string(idx) +
                                   "\" has the " + std::string(engine::LANGUAGE_NAMES[lang]) +
                                   " text \"" + *name + "\" of skin " + std::to_string(it->second));
            }
        }
    }
    return problems;
}

// Checks each file by itself first and loads them together only if all pass. `images` may be null,
// in which case any material naming a sprite is reported.
std::vector<std::string> CheckMaterials(const std::vector<DataFile>& files,
                                        std::shared_ptr<const engine::Archive> images,
                                        const std::string& scratchArchive) {
    std::vector<std::string> problems;
    engine::ArchiveWriter writer;
    for (const DataFile& file : files) {
        if (!EndsWith(file.name, JSON_ENDING)) {
            problems.push_back(file.name + ": a material file must be NAME.json");
            continue;
        }
        // Read as the library reads it; the library would draw a magenta placeholder for an
        // image that was never packed.
        engine::MaterialData data;
        std::string error;
        if (!engine::ReadData(file.text, file.name, "material", data, &error)) {
            problems.push_back(error);
            continue;
        }
        // An empty sprite name is accepted; only a named image has to be in the archive.
        if (!data.sprite.empty() && (!images || !images->Has(data.sprite))) {
            problems.push_back(engine::DataError(
                file.name, "material", "sprite",
                "names \"" + data.sprite + "\", which the image archive does not hold"));
        }
        writer.AddText(file.name, file.text);
    }
    // Nothing has been written to disk yet, so returning here leaves no scratch file behind.
    if (!problems.empty()) return problems;

    // Through the game's own loader: what it refuses, it logs.
    LoggedErrors errors;
    // The log is already being collected at this point, so the reasons for a failed write become
    // the problems returned.
    if (!writer.Write(scratchArchive)) {
        for (std::string& line : errors.Take())
            problems.push_back(std::move(line));
        return problems;
    }
    std::shared_ptr<const engine::Archive> archive = engine::Archive::Open(scratchArchive);
    engine::SpriteLibrary sprites;
    sprites.SetArchive(images);
    engine::MaterialLibrary materials(sprites);
    materials.SetArchive(archive);
    for (const DataFile& file : files) {
        // Called only for what it logs while loading; the material itself is not used.
        materials.Get(Stem(file.name));
        for (std::string& line : errors.Take())
            problems.push_back(file.name + ": " + line);
    }
    // The loop above has already taken the lines when there is a file; with no files, this picks
    // up what opening the archive logged.
    for (std::string& line : errors.Take())
        problems.push_back(std::move(line));
    std::error_code ignored;
    // The error_code form does not throw, and a scratch file that cannot be deleted is not counted
    // as a problem with the materials.
    std::filesystem::remove(scratchArchive, ignored);
    return problems;
}

}  // namespace lily
