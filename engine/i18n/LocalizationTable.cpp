/*
 * Turns the CSV text of the translation table into rows indexed by language and answers lookups on
 * them. Parse pulls records from CsvReader one at a time: the first that isn't blank maps columns
 * to language indexes, and the later ones fill one row per term through that map. The first
 * problem abandons the half-built table, so a caller gets a whole table or none. The lookups only
 * read, and treat an empty string as no translation.
 */
#include "engine/i18n/LocalizationTable.h"

#include <vector>

namespace engine {

namespace {

constexpr std::string_view TERM_HEADER = "Term";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Splits CSV into records of cells, following RFC 4180 with CRLF or LF line ends. Each record
// remembers the line it started on, for messages.
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {
        // A byte order mark left in place would become part of the first header cell, which would
        // then not equal TERM_HEADER.
        if (text_.substr(0, UTF8_BOM.size()) == UTF8_BOM) text_.remove_prefix(UTF8_BOM.size());
    }

    // Reads the next record into `cells`; false at the end of the text. On an unterminated
    // quote sets `unterminated` and returns false.
    bool Next(std::vector<std::string>& cells, int& startLine, bool& unterminated) {
        cells.clear();
        unterminated = false;
        if (pos_ >= text_.size()) return false;
        startLine = line_;
        std::string cell;
        bool quoted = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (quoted) {
                if (c == '"') {
                    // Inside quotes a doubled quote stands for one: "say ""hi""" yields say "hi".
                    // A quote followed by anything else closes the quoted part.
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        cell += '"';
                        ++pos_;
                    } else {
                        quoted = false;
                    }
                } else {
                    // Line breaks inside quotes belong to the cell but still count, or messages
                    // about later records would name too early a line.
                    if (c == '\n') ++line_;
                    cell += c;
                }
                continue;
            }
            // A quote opens a quoted part only while the cell is empty; in 5" wide it is an
            // ordinary character.
            if (c == '"' && cell.empty()) {
                quoted = true;
            } else if (c == ',') {
                cells.push_back(std::move(cell));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // cell collects into it.
                cell.clear();
            } else if (c == '\n' || c == '\r') {
                // CRLF is consumed as one line end, otherwise each such line would be followed by
                // a blank record and counted twice.
                if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
                ++line_;
                cells.push_back(std::move(cell));
                return true;
            } else {
                cell += c;
            }
        }
        if (quoted) {
            unterminated = true;
            return false;
        }
        // The last record may lack a line end. Text that does end in one never gets here for an
        // extra record, because the next call returns false at the top.
        cells.push_back(std::move(cell));
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// An empty line reads as one empty cell. A line holding just a comma has two cells, so it isn't
// blank and Parse rejects it for its missing term.
bool IsBlank(const std::vector<std::string>& cells) {
    return cells.size() == 1 && cells[0].empty();
}

}  // namespace

int LanguageIndex(std::string_view name) {
    for (std::size_t i = 0; i < LANGUAGE_NAMES.size(); ++i) {
        if (LANGUAGE_NAMES[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::optional<LocalizationTable> LocalizationTable::Parse(std::string_view csv,
                                                          const std::string& sourceName,
                                                          std::string* error) {
    // Returns nullopt itself so that each check can report and leave in one statement; `error` may
    // be null.
    auto fail = [&](int line, const std::string& what) -> std::optional<LocalizationTable> {
        if (error) *error = sourceName + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };

    CsvReader reader(csv);
    std::vector<std::string> cells;
    int line = 1;
    bool unterminated = false;

    // Header: the first record that is not blank.
    bool haveHeader = false;
    while (reader.Next(cells, line, unterminated)) {
        if (!IsBlank(cells)) {
            haveHeader = true;
            break;
        }
    }
    // Next returns false both at the end of the text and on an open quote, so the flag must be
    // checked before the table is called empty. `line` is where the broken record began.
    if (unterminated) return fail(line, "a quoted cell is never closed");
    if (!haveHeader) return fail(line, "the table is empty (no header row)");
    if (cells[0] != TERM_HEADER)
        return fail(line, "the first header cell must be \"Term\", not \"" + cells[0] + "\"");

    LocalizationTable table;
    // Column (after the term) -> language index.
    std::vector<int> columns;
    for (std::size_t c = 1; c < cells.size(); ++c) {
        const int language = LanguageIndex(cells[c]);
        if (language < 0) return fail(line, "unknown language \"" + cells[c] + "\" in the header");
        if (table.hasLanguage_[static_cast<std::size_t>(language)])
            return fail(line, "language \"" + cells[c] + "\" appears twice in the header");
        table.hasLanguage_[static_cast<std::size_t>(language)] = true;
        // With the header Term,KOREAN,ENGLISH this becomes {1, 0}: a row's second cell goes to
        // index 1 and its third to index 0.
        columns.push_back(language);
    }

    // The keys are views of the strings owned by `rows_`. Those stay put when the map rehashes, as
    // its elements are separate nodes.
    std::unordered_map<std::string_view, int> firstLine;  // for repeated-term messages
    while (reader.Next(cells, line, unterminated)) {
        if (IsBlank(cells)) continue;
        if (cells.size() > columns.size() + 1) {
            return fail(line, "row has " + std::to_string(cells.size()) +
                                  " cells but the header has " +
                                  std::to_string(columns.size() + 1));
        }
        if (cells[0].empty()) return fail(line, "row has translations but no term");
        // Must come before the moves below, which empty the cells the message quotes.
        if (table.rows_.find(cells[0]) != table.rows_.end()) {
            return fail(line, "term \"" + cells[0] + "\" already defined on line " +
                                  std::to_string(firstLine[cells[0]]));
        }
        Row row;
        // A short row leaves its remaining languages as empty strings, which Find reports as
        // nullptr.
        for (std::size_t c = 1; c < cells.size(); ++c)
            row[static_cast<std::size_t>(columns[c - 1])] = std::move(cells[c]);
        auto [it, inserted] = table.rows_.emplace(std::move(cells[0]), std::move(row));
        static_cast<void>(inserted);
        firstLine[it->first] = line;
    }
    if (unterminated) return fail(line, "a quoted cell is never closed");
    return table;
}

// The pointer refers to text inside the table, so it is valid only as long as the table keeps that
// row.
const std::string* LocalizationTable::Find(std::string_view term, int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= static_cast<int>(LANGUAGE_COUNT)) return nullptr;
    const auto it = rows_.find(term);
    if (it == rows_.end()) return nullptr;
    const std::string& text = it->second[static_cast<std::size_t>(languageIndex)];
    return text.empty() ? nullptr : &text;
}

bool LocalizationTable::HasTerm(std::string_view term) const {
    return rows_.find(term) != rows_.end();
}

bool LocalizationTable::HasLanguage(int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= static_cast<int>(LANGUAGE_COUNT)) return false;
    return hasLanguage_[static_cast<std::size_t>(languageIndex)];
}

std::vector<std::string> LocalizationTable::Terms() const {
    std::vector<std::string> terms;
    terms.reserve(rows_.size());
    for (const auto& [term, row] : rows_)
        terms.push_back(term);
    return terms;
}

}  // namespace engine
