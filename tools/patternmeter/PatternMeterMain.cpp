// patternmeter: how hard each shipped pattern is, measured by playing it alone the way the
// pattern trial does (--pattern), with the autoplay player over several seeds and with a fixed
// set of straight-up flings.
//
//   patternmeter [--assets DIR] [--seeds N] [--table FILE] [PATTERN...]
//       PATTERN is POOL or POOL/NAME; without one, every shipped pattern. Prints one line a
//       pattern and a summary a pool; --table also writes every run as tab-separated rows.
//   patternmeter --ramp TABLE...
//       Reads tables written with --table, prints them and checks the ramp (median throws and
//       the death rate grow from start to easy to normal to hard; straight flings clear no
//       normal or hard pattern; fever has nothing deadly and pays its coins; every pattern is
//       cleared).
//       Exit 1 with one line a broken rule.
//
// Exit 0 when done, 1 when a run or a file fails, 2 for a bad command line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "tools/patternmeter/MeterTable.h"
#include "tools/patternmeter/PatternMeter.h"

namespace {

constexpr int DEFAULT_SEEDS = 5;
constexpr const char* PATTERN_FOLDER = "/respack/pattern/";
constexpr const char* EXTENSION = ".json";

int Usage() {
    std::fprintf(stderr,
                 "usage: patternmeter [--assets DIR] [--seeds N] [--table FILE] [POOL[/NAME]...]\n"
                 "       patternmeter --ramp TABLE...\n");
    return 2;
}

int Fail(const std::string& sentence) {
    std::fprintf(stderr, "patternmeter: %s\n", sentence.c_str());
    return 1;
}

// The patterns a request names, from the pool archives, as {pool, name} pairs.
bool Expand(const std::string& request, std::vector<std::pair<std::string, std::string>>& out,
            std::string* error) {
    const std::size_t slash = request.find('/');
    const std::string pool = request.substr(0, slash);
    const std::string path = engine::AssetsFolder() + PATTERN_FOLDER + pool;
    const std::unique_ptr<engine::Archive> archive = engine::Archive::Open(path);
    if (!archive) {
        *error = "there is no pattern archive " + path;
        return false;
    }
    std::string wanted = slash == std::string::npos ? "" : request.substr(slash + 1);
    if (wanted.ends_with(EXTENSION)) wanted.resize(wanted.size() - std::string(EXTENSION).size());
    bool found = false;
    for (std::string entry : archive->EntryNames()) {
        if (!entry.ends_with(EXTENSION)) continue;
        entry.resize(entry.size() - std::string(EXTENSION).size());
        if (!wanted.empty() && entry != wanted) continue;
        out.emplace_back(pool, entry);
        found = true;
    }
    if (!found) *error = "the " + pool + " pool has no pattern '" + wanted + "'";
    return found;
}

int Ramp(const std::vector<std::string>& files) {
    MeterTable table;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) return Fail("cannot read the table " + file);
        std::string error;
        if (!table.Read(in, file, &error)) return Fail(error);
    }
    table.Print(std::cout);
    const std::vector<std::string> problems = table.RampProblems();
    for (const std::string& problem : problems)
        std::cout << "ramp: " << problem << '\n';
    if (problems.empty()) std::cout << "ramp: holds\n";
    return problems.empty() ? 0 : 1;
}

// A data folder of the meter's own for the length of the run.
class TemporaryDataFolder {
public:
    TemporaryDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lilyvault-meter-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--ramp") {
        if (args.size() < 2) return Usage();
        return Ramp({args.begin() + 1, args.end()});
    }
    std::string assets, tablePath;
    int seeds = DEFAULT_SEEDS;
    std::vector<std::string> requests;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--assets" && hasValue) {
            assets = args[++i];
        } else if (a == "--table" && hasValue) {
            tablePath = args[++i];
        } else if (a == "--seeds" && hasValue) {
            seeds = std::atoi(args[++i].c_str());
            if (seeds < 1) return Usage();
        } else if (a.starts_with("--")) {
            return Usage();
        } else {
            requests.push_back(a);
        }
    }
    // Only what goes wrong is worth a line: every run loads the whole game scene.
    engine::SetLogSink([](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) std::fprintf(stderr, "error: %s\n", line.c_str());
    });
    if (!assets.empty() && !engine::SetAssetsFolder(assets)) return Fail("bad --assets folder");
    TemporaryDataFolder data;
    if (data.Path().empty() || !engine::SetDataFolder(data.Path()))
        return Fail("no temporary data folder");

    if (requests.empty()) requests = MeterTable::Pools();
    std::vector<std::pair<std::string, std::string>> patterns;
    for (const std::string& request : requests) {
        std::string error;
        if (!Expand(request, patterns, &error)) return Fail(error);
    }

    MeterTable table;
    for (const auto& [pool, name] : patterns) {
        MeterTable one;
        for (int seed = 1; seed <= seeds; ++seed)
            one.Add(PatternMeter::Autoplay(pool, name, static_cast<std::uint64_t>(seed)));
        for (const PatternMeter::Flings& rhythm : PatternMeter::FlingSet())
            one.Add(PatternMeter::Fling(pool, name, rhythm));
        for (const PatternScore& score : one.Patterns())
            MeterTable::PrintPattern(std::cout, score);
        std::cout.flush();
        for (const MeterRun& run : one.Runs())
            table.Add(run);
    }
    for (const PoolScore& pool : table.PoolScores())
        MeterTable::PrintPool(std::cout, pool);
    if (!tablePath.empty()) {
        const std::filesystem::path folder = std::filesystem::path(tablePath).parent_path();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        std::ofstream out(tablePath);
        table.Write(out);
        if (!out) return Fail("cannot write the table " + tablePath);
    }
    return 0;
}
