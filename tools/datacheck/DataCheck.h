#pragma once
// The data checks of the content build: the skin assets, the translation table, the store
// catalogue and the shared materials are read the way the game reads them, plus the rules the game
// relies on without checking at run time (one asset per skin index, every text in every language,
// materials that draw packed images). Each problem is one line naming the file and the field; no
// problems means the files may be packed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Archive;
}

namespace lily {

// A file given to a check: its name (as messages show it) and its text.
struct DataFile {
    std::string name;
    std::string text;
};

// The first skin whose asset carries a trail of its own; every later skin has one too.
inline constexpr int FIRST_CUSTOM_TRAIL_SKIN = 22;

// The skin assets, one file each, named "FrogSkin_<skinIdx>.json": every file reads as the game
// reads it (the three skin fields and nothing else), carries a name, the indexes run from 0
// without gaps or repeats, the names differ, and hasCustomTrail is true exactly from
// FIRST_CUSTOM_TRAIL_SKIN.
std::vector<std::string> CheckSkins(const std::vector<DataFile>& files);

// The translation table: it parses as the game parses it, has a column for every interface
// language, every term has a non-empty text in each of them, the select caption, the names of
// skins 0 to skinCount - 1 and a "Language_name_<LANGUAGE>" for each language are there, and no
// two skins share a name in one language.
std::vector<std::string> CheckLocalization(const DataFile& table, int skinCount);

// The shared materials, one file each, "NAME.json" for material NAME: each reads as the material
// library reads it (only its fields), loads through it without a complaint, and names an image
// that `images` (the built image archive) holds.
std::vector<std::string> CheckMaterials(const std::vector<DataFile>& files,
                                        std::shared_ptr<const engine::Archive> images,
                                        const std::string& scratchArchive);

// The store catalogue ("store.json"): it reads as the store reads it (StoreCatalogue.h) and sells
// the game's four products with their kinds: "No_Ads" not consumable, the coin packs consumable.
std::vector<std::string> CheckStore(const DataFile& catalogue);

// The first cell of every record of a table in the translators' CSV, in file order (terms and
// the header); records are split as the table's own reader splits them.
std::vector<std::string> TableTerms(std::string_view csv);

}  // namespace lily
