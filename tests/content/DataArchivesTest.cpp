// The data archives as the content build packed them: respack/data holds one asset per shop card
// and a translation table that has every text the game shows in all eleven languages;
// respack/materials holds every material the scenes and patterns name. The checker that guards
// the build refuses broken files, naming the file and the field.

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "game/data/SkinData.h"
#include "tools/datacheck/DataCheck.h"

namespace {

// Checks the content build's output twice over: what it packed, and the checks that refuse bad
// input. The archive tests gather names from the scene script, the built scenes and the pattern
// archives, then look each one up in the loaded localization table or material library, so a name
// with nothing behind it fails here. Their fixture opens respack/data for each test and resets the
// global localization state afterwards. The checker tests feed small in-memory files, each with a
// deliberate defect, to the lily::Check functions and search the returned problem lines for the
// expected words.
constexpr int SKIN_COUNT = 28;
// Skins 22 to 27 must have hasCustomTrail set and skins 0 to 21 must not. The checker cases below
// count on the same boundary, with skin 22 written as a literal.
constexpr int FIRST_SPECIAL_TRAIL_SKIN = 22;

// A file that cannot be opened gives an empty string, not an error, so callers must notice that
// themselves. Binary mode keeps the bytes as they are on disk.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AssetPath(const std::string& name) {
    return std::string(LILY_ASSETS_DIR) + "/" + name;
}

// Error lines logged while it lives.
struct CapturedErrors {
    // The sink holds `this`, so the object has to stay where it was built. `lines` is declared
    // before `previous`, and members initialise in declaration order, so the list already exists
    // when the sink is installed. Lines below Error level are dropped meanwhile, not passed on to
    // the previous sink.
    CapturedErrors()
        : previous(engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
              if (level == engine::LogLevel::Error) lines.push_back(line);
          })) {}
    // The destructor body runs before the members are destroyed, so the old sink is back before
    // `lines` goes away. Nested captures must end in reverse order of their start.
    ~CapturedErrors() { engine::SetLogSink(std::move(previous)); }
    std::vector<std::string> lines;
    engine::LogSink previous;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// The terms the scene generator gives its texts. Terms are written Prefix_lowerCamel
// ("Menu_play", "Skin_name_0") and are never dictionary keys, unlike field names
// ("UICanvas_screenRoots": ...); object names never start their second part in lower case.
std::set<std::string> SceneScriptTerms() {
    const std::string script = ReadFile(LILY_SCENE_SCRIPT);
    // The closing quote is part of the pattern, so a key cannot slip through as a shorter match
    // once the lookahead has rejected it. The lookahead also allows spaces between the key and its
    // colon.
    const std::regex term("\"([A-Z][A-Za-z]*_[a-z][A-Za-z0-9_]*)\"(?!\\s*:)");
    std::set<std::string> terms;
    // The iterator refers to both the text and the regex without copying them, so both must be
    // named locals that outlive the loop. Group 1 is the term without its quotes.
    for (auto it = std::sregex_iterator(script.begin(), script.end(), term);
         it != std::sregex_iterator(); ++it)
        terms.insert((*it)[1]);
    return terms;
}

// Every string value of a field named `field` in a JSON tree, and of the string arrays it holds.
void CollectStrings(const nlohmann::json& node, const std::string& field,
                    std::set<std::string>& out) {
    // Scalars and discarded documents are neither object nor array, so they end the recursion and
    // add nothing.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == field) {
                if (value.is_string()) out.insert(value.get<std::string>());
                if (value.is_array()) {
                    for (const auto& item : value)
                        if (item.is_string()) out.insert(item.get<std::string>());
                }
            }
            // A matching value is searched as well, because the field may occur again further
            // down. With the field "materials", {"materials": ["a", {"materials": "b"}]} yields
            // "a" from the array and "b" from this descent.
            CollectStrings(value, field, out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectStrings(item, field, out);
    }
}

// The built scenes' texts (parsed) and every pattern archive's entries, as JSON documents.
std::vector<nlohmann::json> SceneAndPatternDocuments() {
    std::vector<nlohmann::json> documents;
    for (const char* scene : {"splash.json", "game.json"}) {
        // With exceptions turned off, text that does not parse becomes a discarded value, from
        // which CollectStrings gathers nothing. A scene that is missing or broken therefore adds
        // no names and does not stop the test.
        documents.push_back(nlohmann::json::parse(
            ReadFile(std::string(LILY_SCENES_DIR) + "/" + scene), nullptr, false));
    }
    const std::filesystem::path patterns = AssetPath("respack/pattern");
    // The error_code overloads turn a missing pattern directory into a skipped block instead of an
    // exception.
    std::error_code error;
    if (std::filesystem::is_directory(patterns, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(patterns, error)) {
            auto archive = engine::Archive::Open(entry.path().string());
            if (!archive) continue;  // the pattern tests report broken pools
            for (const auto& [name, text] : archive->LoadAllText(".json"))
                documents.push_back(nlohmann::json::parse(text, nullptr, false));
        }
    }
    return documents;
}

class DataArchivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = engine::Archive::Open(AssetPath("respack/data"));
        // A fatal failure in SetUp keeps the test body from running, so the tests dereference
        // data_ without checking it again.
        ASSERT_TRUE(data_);
    }
    // Localization is reached through static calls, so a table and language set by one test would
    // otherwise carry over into the next. TearDown runs even when the body stopped at a fatal
    // assertion.
    void TearDown() override { engine::Localization::Reset(); }

    std::shared_ptr<const engine::Archive> data_;
};

TEST_F(DataArchivesTest, SkinAssetsAreTheShopsCardsInIndexOrder) {
    std::set<std::string> names;
    for (int idx = 0; idx < SKIN_COUNT; ++idx) {
        SCOPED_TRACE(idx);
        const auto skin = LoadSkinData(*data_, "FrogSkin_" + std::to_string(idx));
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->skinIdx, idx);
        ASSERT_TRUE(skin->skinName);
        // insert reports false in `second` when the name is already in the set, which is how two
        // cards with one name are caught.
        EXPECT_TRUE(names.insert(*skin->skinName).second) << *skin->skinName;
        EXPECT_EQ(skin->hasCustomTrail, idx >= FIRST_SPECIAL_TRAIL_SKIN);
    }
    // The first run owns the asset "FrogSkin_0" under that very name.
    EXPECT_EQ(*LoadSkinData(*data_, "FrogSkin_0")->skinName, "FrogSkin_0");

    // The loop above proves that indices 0 to 27 exist; this count catches extras, such as a
    // FrogSkin_28 that nothing asked for. rfind with position 0 matches only at the start of the
    // entry name, and each match adds 1.
    int skinEntries = 0;
    for (const std::string& entry : data_->EntryNames())
        skinEntries += entry.rfind("FrogSkin_", 0) == 0;
    EXPECT_EQ(skinEntries, SKIN_COUNT);
}

TEST_F(DataArchivesTest, EveryTermTheGameShowsHasATextInEveryLanguage) {
    ASSERT_TRUE(engine::Localization::LoadTable(*data_, "localization"));
    const engine::LocalizationTable& table = engine::Localization::Table();

    std::set<std::string> terms = SceneScriptTerms();
    // Without this floor, an unreadable script would give an empty set and the checks below would
    // pass with little to look at.
    ASSERT_GT(terms.size(), 30u) << "the scene generator's terms were not found";
    for (const nlohmann::json& document : SceneAndPatternDocuments())
        CollectStrings(document, "term", terms);
    // These terms are added by hand, most of them put together from an index or a language name.
    // The set absorbs those already gathered.
    terms.insert("Skins_selectButton");
    for (int idx = 0; idx < SKIN_COUNT; ++idx)
        terms.insert("Skin_name_" + std::to_string(idx));
    for (std::string_view language : engine::LANGUAGE_NAMES)
        terms.insert("Language_name_" + std::string(language));

    for (const std::string& term : terms) {
        for (std::size_t lang = 0; lang < engine::LANGUAGE_COUNT; ++lang) {
            // Find gives a null pointer for an absent term, so the check covers both a missing row
            // and an empty cell. It is not fatal, so one run lists all the gaps.
            const std::string* text = table.Find(term, static_cast<int>(lang));
            EXPECT_TRUE(text && !text->empty())
                << term << " has no " << engine::LANGUAGE_NAMES[lang] << " text";
        }
    }

    // Each card shows its own name, and the language names the game hands over switch the texts.
    for (std::string_view language : engine::LANGUAGE_NAMES) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language));
        std::set<std::string> skinNames;
        for (int idx = 0; idx < SKIN_COUNT; ++idx)
            skinNames.insert(engine::Localization::Translate("Skin_name_" + std::to_string(idx)));
        // Equal names collapse in the set: if two skins shared a name in this language, the size
        // would be 27.
        EXPECT_EQ(skinNames.size(), std::size_t{SKIN_COUNT}) << language;
        EXPECT_NE(engine::Localization::Translate("Skins_selectButton"), "Skins_selectButton");
    }
    // Distinct names alone would not show that the language really changed, so two known texts in
    // two languages are compared.
    engine::Localization::SetCurrentLanguage("JAPANESE");
    EXPECT_EQ(engine::Localization::Translate("Skins_selectButton"), "選択");
    engine::Localization::SetCurrentLanguage("ENGLISH");
    EXPECT_EQ(engine::Localization::Translate("Skin_name_27"), "Dragon");
}

TEST_F(DataArchivesTest, EveryMaterialTheContentNamesLoadsWithItsImage) {
    std::shared_ptr<const engine::Archive> images =
        engine::Archive::Open(AssetPath("respack/images"));
    std::shared_ptr<const engine::Archive> materialsArchive =
        engine::Archive::Open(AssetPath("respack/materials"));
    ASSERT_TRUE(images);
    ASSERT_TRUE(materialsArchive);
    engine::SpriteLibrary sprites;
    // The material library is built on this sprite library, so `sprites` is declared first and
    // destroyed last. The image archive is handed over entirely, while the materials archive is
    // shared because its entries are listed below.
    sprites.SetArchive(std::move(images));
    engine::MaterialLibrary materials(sprites);
    materials.SetArchive(materialsArchive);

    // What the frog's trails, the background masks and clouds, and the bubbles draw with.
    std::set<std::string> names = {"trail_plain",   "trail_royal",       "trail_moon",
                                   "trail_rainbow", "trail_fairy",       "trail_galaxy",
                                   "trail_dragon",  "gradient_mask_top", "gradient_mask_bottom",
                                   "cloud_body",    "cloud_edge",        "bubble"};
    for (const nlohmann::json& document : SceneAndPatternDocuments())
        CollectStrings(document, "materials", names);
    // Packed materials are checked even if no scene or pattern names them. stem() turns an entry
    // such as "spark.json" into the name "spark".
    for (const std::string& entry : materialsArchive->EntryNames())
        names.insert(std::filesystem::path(entry).stem().string());

    for (const std::string& name : names) {
        // A fresh capture for each name ties the logged errors to the material being loaded.
        CapturedErrors errors;
        const std::shared_ptr<engine::Material> material = materials.Get(name);
        EXPECT_TRUE(errors.lines.empty()) << name << ": " << Joined(errors.lines);
        // Fatal, because the next line dereferences the sprite. A sprite that is present may still
        // be a placeholder, so both checks are needed.
        ASSERT_TRUE(material->sprite) << name;
        EXPECT_FALSE(material->sprite->placeholder) << name;
    }
    // Special trails glow over the night sky; the masks start in the first colour set.
    EXPECT_EQ(materials.Get("trail_galaxy")->blend, engine::BlendMode::Additive);
    // The colour is compared exactly, so editing it in the material means editing it here too.
    EXPECT_EQ(materials.Get("gradient_mask_top")->Color(), glm::vec4(0.29f, 0.227f, 0.549f, 0.85f));
}

// ---- The build's checker ----------------------------------------------------------------------

struct CheckCase {
    const char* name;
    // Skin and material cases pass the whole list to the checker; table cases pass only the first
    // file.
    std::vector<lily::DataFile> files;
    const char* expected;  // a fragment of one problem line
};

// One matching line is enough and further problems are ignored, since a single defect may upset
// more than one rule. A failure prints the whole list.
void ExpectProblem(const CheckCase& c, const std::vector<std::string>& problems) {
    bool found = false;
    for (const std::string& line : problems)
        found |= line.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected a problem with \"" << c.expected << "\", got:\n"
                       << Joined(problems);
}

// The file name follows from the index, so cases where the two disagree write their file by hand.
// `extra` lands just before the closing brace and must bring its own leading comma.
lily::DataFile Skin(int idx, const std::string& name, bool trail, const std::string& extra = "") {
    return {"FrogSkin_" + std::to_string(idx) + ".json",
            "{\"skinIdx\": " + std::to_string(idx) + ", \"skinName\": \"" + name +
                "\", \"hasCustomTrail\": " + (trail ? "true" : "false") + extra + "}"};
}

TEST(DataCheckTest, SkinsAreRefusedNamingTheFileAndField) {
    // The index 4294967296 is 2^32, which would become 0 if cut to 32 bits and then agree with the
    // name FrogSkin_0.json, so only a range check can refuse it.
    const CheckCase cases[] = {
        {"gap", {Skin(0, "A", false), Skin(2, "B", false)}, "skin 1 has no asset"},
        {"repeated index",
         {Skin(0, "A", false),
          {"FrogSkin_0b.json", R"({"skinIdx":0,"skinName":"B","hasCustomTrail":false})"}},
         "FrogSkin_0b.json: skin field \"skinIdx\" is 0, so the file must be named "
         "FrogSkin_0.json"},
        {"repeated name",
         {Skin(0, "A", false), Skin(1, "A", false)},
         "FrogSkin_1.json: skin field \"skinName\" \"A\" is already used by FrogSkin_0.json"},
        {"ordinary skin with a trail",
         {Skin(0, "A", true)},
         "FrogSkin_0.json: skin field \"hasCustomTrail\" should be false"},
        {"special skin without a trail",
         {Skin(22, "A", false)},
         "FrogSkin_22.json: skin field \"hasCustomTrail\" should be true"},
        {"misspelt field",
         {Skin(0, "A", false, ", \"hasCustomTrial\": true")},
         "FrogSkin_0.json: skin has no field \"hasCustomTrial\""},
        {"wrong type",
         {{"FrogSkin_0.json", R"({"skinIdx":"0","skinName":"A","hasCustomTrail":false})"}},
         "FrogSkin_0.json: skin field \"skinIdx\" should be an integer, not a string"},
        {"index past 32 bits",
         {{"FrogSkin_0.json", R"({"skinIdx":4294967296,"skinName":"A","hasCustomTrail":false})"}},
         "FrogSkin_0.json: skin field \"skinIdx\" should be a 32-bit integer, not an integer"},
        {"null name",
         {{"FrogSkin_0.json", R"({"skinIdx":0,"skinName":null,"hasCustomTrail":false})"}},
         "FrogSkin_0.json: skin field \"skinName\" should be a name, not empty"},
    };
    for (const CheckCase& c : cases)
        ExpectProblem(c, lily::CheckSkins(c.files));

    // A valid set must give no problems at all. Two skins are enough, so the checker does not
    // insist on the full 28.
    EXPECT_TRUE(lily::CheckSkins({Skin(0, "A", false), Skin(1, "B", false)}).empty());
}

// A good table for two skins, with its first `find` replaced by `replace`.
std::string Table(const std::string& find = "", const std::string& replace = "") {
    std::string csv = "Term";
    for (std::string_view language : engine::LANGUAGE_NAMES) {
        csv += ',';
        csv += language;
    }
    csv += '\n';
    // Puts the same text in each language column. The text goes in as it stands, so one with
    // commas, quotes or line breaks must arrive already quoted.
    auto row = [](const std::string& term, std::string_view text) {
        std::string line = term;
        for (std::size_t i = 0; i < engine::LANGUAGE_COUNT; ++i) {
            line += ',';
            line += text;
        }
        line += '\n';
        return line;
    };
    csv += row("Skins_selectButton", "Select");
    csv += row("Skin_name_0", "Lily");
    csv += row("Skin_name_1", "Sprout");
    // This cell reads as two lines with a comma and a quoted word, so the good table also proves
    // that such a cell is accepted.
    csv += row("Credit_text", "\"Two\nlines, \"\"quoted\"\"\"");
    for (std::string_view language : engine::LANGUAGE_NAMES)
        csv += row("Language_name_" + std::string(language), language);
    // Only the first occurrence changes. If `find` is not in the table, replace throws
    // std::out_of_range, so an outdated case stops the test instead of checking an unbroken table.
    if (!find.empty()) csv.replace(csv.find(find), find.size(), replace);
    return csv;
}

TEST(DataCheckTest, TableIsRefusedNamingTheTermAndLanguage) {
    // The edits rely on the column order: ENGLISH first, KOREAN second, JAPANESE third and RUSSIAN
    // last. Turning "Sprout,Sprout,Sprout" into "Sprout,Sprout,Lily" changes the third cell, hence
    // the JAPANESE message. Reordering LANGUAGE_NAMES means revising these cases.
    const CheckCase cases[] = {
        {"empty cell",
         {{"t.csv", Table("Skin_name_1,Sprout,Sprout,", "Skin_name_1,Sprout,,")}},
         "t.csv: term \"Skin_name_1\" has no KOREAN text"},
        {"short row",
         {{"t.csv", Table("Lily,Lily\n", "Lily\n")}},
         "t.csv: term \"Skin_name_0\" has no RUSSIAN text"},
        {"blank text",
         {{"t.csv", Table("Select,Select,", "Select, ,")}},
         "t.csv: term \"Skins_selectButton\" has no KOREAN text"},
        {"missing column",
         {{"t.csv", "Term,ENGLISH\nSkins_selectButton,Select\n"}},
         "t.csv: there is no RUSSIAN column"},
        {"missing skin name",
         {{"t.csv", Table("Skin_name_1,", "Skin_nam_1,")}},
         "t.csv: term \"Skin_name_1\" is missing"},
        {"shared skin name",
         {{"t.csv", Table("Sprout,Sprout,Sprout", "Sprout,Sprout,Lily")}},
         "t.csv: term \"Skin_name_1\" has the JAPANESE text \"Lily\" of skin 0"},
        {"value dropped in one language",
         {{"t.csv", Table("Select,Select,Select,", "Select {0},Select {0},Select,")}},
         "t.csv: term \"Skins_selectButton\" has 0 {0} in its JAPANESE text, and the ENGLISH "
         "text has 1"},
        {"value only in a translation",
         {{"t.csv", Table("Lily,Lily,", "Lily,Lily {0},")}},
         "t.csv: term \"Skin_name_0\" has 1 {0} in its KOREAN text, and the ENGLISH text has 0"},
        {"unterminated quote",
         {{"t.csv", "Term,ENGLISH\na,\"open\n"}},
         "t.csv:2: a quoted cell is never closed"},
    };
    // The 2 is the number of skins, matching the Skin_name_0 and Skin_name_1 rows that Table
    // writes.
    for (const CheckCase& c : cases)
        ExpectProblem(c, lily::CheckLocalization(c.files[0], 2));

    EXPECT_TRUE(lily::CheckLocalization({"t.csv", Table()}, 2).empty())
        << Joined(lily::CheckLocalization({"t.csv", Table()}, 2));
    // Terms are split the way the table reads records: quoted cells span lines and hold commas.
    EXPECT_EQ(
        lily::TableTerms("\xEF\xBB\xBFTerm,ENGLISH\r\n\na,\"x\ny\"\n\"b,\"\"q\"\"\",z\n\"\"\nc"),
        (std::vector<std::string>{"Term", "a", "b,\"q\"", "c"}));
}

TEST(DataCheckTest, MaterialsAreRefusedNamingTheFileAndField) {
    const std::shared_ptr<const engine::Archive> images =
        engine::Archive::Open(AssetPath("respack/images"));
    ASSERT_TRUE(images);
    const std::string scratch =
        (std::filesystem::temp_directory_path() / "lily_datacheck_test.zip").string();
    // "sparkle" begins with the packed name "spark", so this case also shows that the whole name
    // has to match.
    const CheckCase cases[] = {
        {"misspelt field",
         {{"a.json", R"({"sprite":"spark","colour":[1,1,1,1]})"}},
         "a.json: material has no field \"colour\""},
        {"image never packed",
         {{"a.json", R"({"sprite":"sparkle"})"}},
         "a.json: material field \"sprite\" names \"sparkle\", which the image archive does not "
         "hold"},
        {"unknown blend",
         {{"a.json", R"({"sprite":"spark","blend":"Glow"})"}},
         "a.json: material field \"blend\" should be \"Alpha\", \"Additive\", \"Multiply\" or "
         "\"Opaque\", not \"Glow\""},
        {"short colour",
         {{"a.json", R"({"color":[1,1,1]})"}},
         "a.json: material field \"color\" should be an array of 4 numbers"},
        {"not an object",
         {{"a.json", "[1]"}},
         "a.json: a material should be a JSON object, not an array"},
        {"not a material file", {{"a.txt", "{}"}}, "a.txt: a material file must be NAME.json"},
    };
    for (const CheckCase& c : cases)
        ExpectProblem(c, lily::CheckMaterials(c.files, images, scratch));

    // The colour may be left out. This passes only while the built image archive holds "spark".
    EXPECT_TRUE(lily::CheckMaterials({{"a.json", R"({"sprite":"spark","blend":"Additive"})"}},
                                     images, scratch)
                    .empty());
    // The checker is given this path to work with and must leave no file there, whether the
    // materials were refused or accepted.
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

}  // namespace
