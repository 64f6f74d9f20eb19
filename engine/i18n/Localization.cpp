/*
 * Holds the translation table, the current language and the listeners in one state shared by the
 * whole process, with no locking. Loading runs from archive to text to a parsed table, and the
 * shared table is replaced only once parsing has succeeded. Replacing the table or setting the
 * language then tells the listeners, which can call Translate for their new text. Translate looks
 * a term up in the current language and falls back to the term itself, logging each kind of miss
 * once.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int DEFAULT_LANGUAGE = 0;  // ENGLISH

struct State {
    LocalizationTable table;
    int language = DEFAULT_LANGUAGE;
    // Must change together with language. It is an owned string because CurrentLanguage returns a
    // reference to it and the log calls need a terminated one.
    std::string languageName{LANGUAGE_NAMES[DEFAULT_LANGUAGE]};
    // Misses already reported, as "<language>:<term>"; a term the table lacks uses "-1".
    std::set<std::string> reported;
    // Not owned: a listener has to remove itself before it is destroyed.
    std::vector<LanguageListener*> listeners;
    std::vector<LanguageListener*> notifying;  // reused while telling listeners
};

State& TheState() {
    // Built on first use, so a call from another static's initialiser also finds it ready.
    static State state;
    return state;
}

void TellListeners() {
    State& state = TheState();
    // A listener may add or remove listeners while it is told: work on a copy and skip any
    // that went away meanwhile.
    state.notifying = state.listeners;
    for (LanguageListener* listener : state.notifying) {
        if (std::find(state.listeners.begin(), state.listeners.end(), listener) !=
            state.listeners.end()) {
            listener->OnLanguageChanged();
        }
    }
}

void ReplaceTable(LocalizationTable table) {
    State& state = TheState();
    state.table = std::move(table);
    // Cleared before the listeners run, as they may translate at once. Clearing afterwards would
    // forget the misses they had just logged against the new table.
    state.reported.clear();
    TellListeners();
}

}  // namespace

bool Localization::LoadTable(const Archive& archive, const std::string& assetName) {
    const std::optional<std::string> text = archive.LoadText(assetName);
    if (!text) {
        LogError("Localization: no table \"%s\" in %s; translations stay as they were",
                 assetName.c_str(), archive.Path().c_str());
        return false;
    }
    // Used only to name the source in messages; the asset name stands in when no entry name is
    // found.
    const std::string entry = archive.FindEntry(assetName).value_or(assetName);
    return LoadTableText(*text, archive.Path() + "/" + entry);
}

bool Localization::LoadTableText(std::string_view csv, const std::string& sourceName) {
    std::string error;
    // Parsed into a local table, so a failure leaves the current one untouched.
    std::optional<LocalizationTable> table = LocalizationTable::Parse(csv, sourceName, &error);
    if (!table) {
        LogError("Localization: %s; translations stay as they were", error.c_str());
        return false;
    }
    // A missing column does not fail the load. The names are joined so that one warning covers
    // them all.
    std::string absent;
    for (std::size_t i = 0; i < LANGUAGE_COUNT; ++i) {
        if (!table->HasLanguage(static_cast<int>(i)))
            absent += (absent.empty() ? "" : ", ") + std::string(LANGUAGE_NAMES[i]);
    }
    if (!absent.empty()) {
        LogWarning("Localization: %s has no column for %s; those show the terms themselves",
                   sourceName.c_str(), absent.c_str());
    }
    ReplaceTable(std::move(*table));
    return true;
}

const LocalizationTable& Localization::Table() {
    return TheState().table;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    State& state = TheState();
    const int index = LanguageIndex(name);
    if (index < 0) {
        // A string_view need not end in a null, hence the explicit lengths.
        LogWarning("Localization: unknown language \"%.*s\"; showing %.*s",
                   static_cast<int>(name.size()), name.data(),
                   static_cast<int>(LANGUAGE_NAMES[DEFAULT_LANGUAGE].size()),
                   LANGUAGE_NAMES[DEFAULT_LANGUAGE].data());
    }
    const int shown = index < 0 ? DEFAULT_LANGUAGE : index;
    // Index and name are both set before the listeners are told, since they read them from inside
    // the call. For an unknown name they are told too, as the language has become the default.
    state.language = shown;
    state.languageName = std::string(LANGUAGE_NAMES[static_cast<std::size_t>(shown)]);
    TellListeners();
    return index >= 0;
}

const std::string& Localization::CurrentLanguage() {
    return TheState().languageName;
}

int Localization::CurrentLanguageIndex() {
    return TheState().language;
}

std::string Localization::Translate(std::string_view term) {
    State& state = TheState();
    if (const std::string* text = state.table.Find(term, state.language)) return *text;

    // Tells a missing translation from a missing term. The first is keyed by language, such as
    // "3:Title", and can be logged again in another language; the second is "-1:Title" and is
    // logged once whatever the language.
    const bool known = state.table.HasTerm(term);
    std::string key = std::to_string(known ? state.language : -1) + ":";
    key += term;
    // insert reports true only for a key not seen before.
    if (state.reported.insert(std::move(key)).second) {
        if (known) {
            LogWarning("Localization: term \"%.*s\" has no %s translation; showing the term",
                       static_cast<int>(term.size()), term.data(), state.languageName.c_str());
        } else {
            LogWarning("Localization: no term \"%.*s\" in the table; showing the term",
                       static_cast<int>(term.size()), term.data());
        }
    }
    return std::string(term);
}

std::string Localization::Translate(std::string_view term, std::string_view argument) {
    static constexpr std::string_view PLACEHOLDER = "{0}";
    std::string text = Translate(term);
    // The search resumes behind the inserted argument, so a "{0}" inside the argument is left
    // alone and cannot loop forever. For "Stage {0}" and "5", the match at 6 gives "Stage 5" and
    // the search goes on from 7, the end.
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + argument.size()))
        text.replace(at, PLACEHOLDER.size(), argument);
    return text;
}

void Localization::AddListener(LanguageListener* listener) {
    State& state = TheState();
    // Adding a listener twice keeps one entry, so it is told once per change and one removal is
    // enough.
    if (std::find(state.listeners.begin(), state.listeners.end(), listener) ==
        state.listeners.end())
        state.listeners.push_back(listener);
}

void Localization::RemoveListener(LanguageListener* listener) {
    auto& listeners = TheState().listeners;
    // Removing a listener that is not registered does nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Listeners are not told, so texts already shown stay until the next language or table change.
void Localization::Reset() {
    State& state = TheState();
    state.table = LocalizationTable{};
    state.language = DEFAULT_LANGUAGE;
    state.languageName = std::string(LANGUAGE_NAMES[DEFAULT_LANGUAGE]);
    state.reported.clear();
}

}  // namespace engine
