#pragma once
// The translation table: terms down, the eleven interface languages across. Translators keep it
// as a spreadsheet and the content build packs its CSV export (UTF-8, comma separated, quotes
// doubled inside quoted cells, a quoted cell may span lines):
//
//   Term,ENGLISH,KOREAN,JAPANESE,S_CHINESE,T_CHINESE,FRENCH,SPANISH,PORTUGUESE,GERMAN,ITALIAN,RUSSIAN
//   Skins_selectButton,Select,선택,選択,选择,選擇,Choisir,Elegir,Escolher,Wählen,Scegli,Выбрать
//
// The first header cell is "Term"; the others name languages exactly as LANGUAGE_NAMES spells
// them, in any order, each at most once. A language without a column, a short row or an empty
// cell simply has no translation for that term. Blank lines are skipped; a byte order mark and
// CRLF line ends are accepted.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

inline constexpr std::size_t LANGUAGE_COUNT = 11;
// The interface languages by the names the game hands to the localization package.
inline constexpr std::array<std::string_view, LANGUAGE_COUNT> LANGUAGE_NAMES = {
    "ENGLISH", "KOREAN",     "JAPANESE", "S_CHINESE", "T_CHINESE", "FRENCH",
    "SPANISH", "PORTUGUESE", "GERMAN",   "ITALIAN",   "RUSSIAN"};

// The index of a language name in LANGUAGE_NAMES, or -1 (names are case sensitive).
int LanguageIndex(std::string_view name);

class LocalizationTable {
public:
    // Parses a table. On malformed data returns nullopt and sets `error` to one sentence naming
    // `sourceName`, the line and what is wrong (unknown or repeated language, repeated term,
    // more cells than the header, an unterminated quote).
    static std::optional<LocalizationTable> Parse(std::string_view csv,
                                                  const std::string& sourceName,
                                                  std::string* error);

    // The translation of `term` into the language at `languageIndex`; nullptr when the term is
    // not in the table or has no translation in that language.
    const std::string* Find(std::string_view term, int languageIndex) const;
    bool HasTerm(std::string_view term) const;
    // Whether the table had a column for the language.
    bool HasLanguage(int languageIndex) const;
    std::size_t TermCount() const { return rows_.size(); }
    // Every term, in no particular order.
    std::vector<std::string> Terms() const;

private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Row = std::array<std::string, LANGUAGE_COUNT>;

    std::unordered_map<std::string, Row, TransparentHash, std::equal_to<>> rows_;
    std::array<bool, LANGUAGE_COUNT> hasLanguage_{};
};

}  // namespace engine
