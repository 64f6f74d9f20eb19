/*
 * Maps a pool's word to its type and archive path, and checks a word given on the command line
 * before a tool relies on it. CheckPatternPool tests the word first and the archive second, so
 * each failure gets its own exit code and sentence.
 */
#include "game/stage/PatternPools.h"

#include <array>
#include <memory>

#include "engine/assets/Archive.h"
#include "engine/platform/Paths.h"

namespace {

constexpr std::string_view PATTERN_FOLDER = "respack/pattern/";
constexpr int EXIT_UNKNOWN_POOL = 2;
constexpr int EXIT_NO_ARCHIVE = 1;

// These words are also archive names, so they must match the ones GameManager loads by. The
// sentence in CheckPatternPool lists them again by hand.
constexpr std::array<PatternPoolWord, 5> POOLS = {{{"start", GameManager::PatternType::START},
                                                   {"easy", GameManager::PatternType::EASY},
                                                   {"normal", GameManager::PatternType::NORMAL},
                                                   {"hard", GameManager::PatternType::HARD},
                                                   {"fever", GameManager::PatternType::FEVER}}};

}  // namespace

// The match is exact, including case. The result points into a constant table and stays valid for
// the whole run.
const PatternPoolWord* FindPatternPool(std::string_view word) {
    for (const PatternPoolWord& pool : POOLS) {
        if (pool.word == word) return &pool;
    }
    return nullptr;
}

std::string PatternArchivePath(std::string_view word) {
    return engine::AssetsFolder() + "/" + std::string(PATTERN_FOLDER) + std::string(word);
}

std::string CheckPatternPool(std::string_view flag, std::string_view word, int* exitCode) {
    auto refuse = [exitCode](int code, std::string sentence) {
        // `exitCode` may be null, and it is left untouched on success.
        if (exitCode) *exitCode = code;
        return sentence;
    };
    if (!FindPatternPool(word)) {
        return refuse(EXIT_UNKNOWN_POOL,
                      std::string(flag) + ": there is no pool '" + std::string(word) +
                          "'; the pools are start, easy, normal, hard and fever");
    }
    const std::string path = PatternArchivePath(word);
    // Opened only as a test; the archive is closed again at once.
    if (!engine::Archive::Open(path)) {
        return refuse(EXIT_NO_ARCHIVE, std::string(flag) + ": the " + std::string(word) +
                                           " patterns cannot be read from " + path +
                                           " (is the game's content built?)");
    }
    return {};
}
