/*
 * Turns measured runs into tab-separated rows and back, adds them up by pattern and by pool, and
 * lists the rules the pools break. Rows from several streams can be read into one table, since
 * reading appends to the same run list. The scores are worked out from that list on each call and
 * nothing is cached: the pool summary builds on the pattern scores, and the ramp check uses both.
 * Only autoplay runs feed the medians, death counts and causes; fling runs just tell which rhythms
 * cleared a pattern.
 */
#include "tools/patternmeter/MeterTable.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

constexpr char SEP = '\t';
// Must match the fields Write puts out and the cell indexes Read uses; a new column means changing
// all three and the header row.
constexpr int COLUMNS = 12;
constexpr const char* AUTOPLAY = "auto";
constexpr const char* FLINGS = "flings";

// Takes its own copy because it sorts. An even count gives the mean of the two middle values: 3,
// 5, 9, 20 gives (5 + 9) / 2 = 7. An empty list gives 0, which is what a pattern with only fling
// runs gets.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline yields no part after a final separator, so "a," would give one part instead of two.
    // A row without causes ends in a tab and would otherwise count 11 cells and be refused.
    if (!line.empty() && line.back() == sep) parts.emplace_back();
    return parts;
}

// Accepts the text only when the number uses up all of it. Note that *value may be written even
// when the answer is false.
bool ToInt(const std::string& text, int* value) {
    try {
        std::size_t used = 0;
        *value = std::stoi(text, &used);
        // stoi stops at the first character that does not fit: "12x" uses 2 of 3 characters and is
        // refused.
        return used == text.size();
    } catch (...) {
        // stoi throws on empty text, on text without a number and on a value too large for an int.
        return false;
    }
}

std::string Causes(const std::map<std::string, int>& causes) {
    if (causes.empty()) return "-";
    // The map hands the causes over in name order and the stable sort keeps that order among equal
    // counts, so the same runs print the same text. Counts of Saw 2 and Urchin 5 come out as
    // "Urchin x5 Saw x2".
    std::vector<std::pair<std::string, int>> sorted(causes.begin(), causes.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (const auto& [cause, count] : sorted)
        out += (out.empty() ? "" : " ") + cause + " x" + std::to_string(count);
    return out;
}

std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// An unknown pool gives Pools().size(), one past the last index; Read relies on this to refuse the
// row.
std::size_t PoolIndex(const std::string& pool) {
    const auto& pools = MeterTable::Pools();
    return static_cast<std::size_t>(std::find(pools.begin(), pools.end(), pool) - pools.begin());
}

}  // namespace

const std::vector<std::string>& MeterTable::Pools() {
    static const std::vector<std::string> pools = {"start", "easy", "normal", "hard", "fever"};
    return pools;
}

// The fields are written without escaping, so names must hold no tab or line break, and a cause no
// comma, for the row to read back the same.
void MeterTable::Write(std::ostream& out) const {
    out << "# kind\tpool\tpattern\tplayer\tcleared\tattempts\tthrows\tdeaths\tcoins\tframes"
           "\tdeadly\tcauses\n";
    for (const MeterRun& r : runs_) {
        std::string causes;
        for (const std::string& cause : r.causes)
            causes += (causes.empty() ? "" : ",") + cause;
        out << (r.kind == MeterRun::Kind::Autoplay ? AUTOPLAY : FLINGS) << SEP << r.pool << SEP
            << r.pattern << SEP << r.player << SEP << (r.cleared ? 1 : 0) << SEP << r.attempts
            << SEP << r.throws << SEP << r.deaths << SEP << r.coins << SEP << r.frames << SEP
            << r.deadlyPieces << SEP << causes << '\n';
    }
}

// Rows before a bad line stay in the table when this fails. A null error is allowed and just drops
// the message.
bool MeterTable::Read(std::istream& in, const std::string& name, std::string* error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Skips the header row wherever it stands, so tables joined end to end still read. Skipped
        // lines are counted too, which keeps the number in a message equal to the line in the
        // text.
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            if (error) *error = name + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        const std::vector<std::string> cells = Split(line, SEP);
        if (static_cast<int>(cells.size()) != COLUMNS)
            return fail("has " + std::to_string(cells.size()) + " columns, not " +
                        std::to_string(COLUMNS));
        MeterRun r;
        if (cells[0] == AUTOPLAY) {
            r.kind = MeterRun::Kind::Autoplay;
        } else if (cells[0] == FLINGS) {
            r.kind = MeterRun::Kind::Flings;
        } else {
            return fail("the kind '" + cells[0] + "' is neither auto nor flings");
        }
        r.pool = cells[1];
        r.pattern = cells[2];
        r.player = cells[3];
        if (PoolIndex(r.pool) >= Pools().size()) return fail("there is no pool '" + r.pool + "'");
        int cleared = 0;
        // The order is that of columns 5 to 11 in Write; swapping two entries would exchange their
        // values without any error, as all of them are ints.
        int* numbers[] = {&cleared, &r.attempts, &r.throws,      &r.deaths,
                          &r.coins, &r.frames,   &r.deadlyPieces};
        for (int i = 0; i < 7; ++i) {
            if (!ToInt(cells[static_cast<std::size_t>(4 + i)], numbers[i]))
                return fail("column " + std::to_string(5 + i) + " '" +
                            cells[static_cast<std::size_t>(4 + i)] + "' is not a whole number");
        }
        r.cleared = cleared != 0;
        if (!cells[11].empty()) r.causes = Split(cells[11], ',');
        runs_.push_back(std::move(r));
    }
    return true;
}

std::vector<PatternScore> MeterTable::Patterns() const {
    std::vector<PatternScore> scores;
    std::map<std::string, std::size_t> index;
    std::vector<std::vector<double>> attempts, throws, coins;
    for (const MeterRun& r : runs_) {
        // The pool is part of the key, so patterns of the same name in two pools are scored apart.
        const std::string key = r.pool + "/" + r.pattern;
        // The size before the push is the index the new score will get. The same index serves
        // attempts, throws and coins, which is why all four lists must grow together.
        auto [at, added] = index.try_emplace(key, scores.size());
        if (added) {
            scores.push_back({});
            scores.back().pool = r.pool;
            scores.back().pattern = r.pattern;
            attempts.emplace_back();
            throws.emplace_back();
            coins.emplace_back();
        }
        PatternScore& s = scores[at->second];
        // Assigned, not added: the count belongs to the pattern's template, so adding it once a
        // run would multiply it. It stands before the fling branch so that either kind of run
        // supplies it.
        s.deadlyPieces = r.deadlyPieces;
        // Blind flings are no measure of difficulty for a player who aims, so they are kept out of
        // the run count, the deaths and the medians.
        if (r.kind == MeterRun::Kind::Flings) {
            if (r.cleared) s.flingClears.push_back(r.player);
            continue;
        }
        ++s.runs;
        s.cleared += r.cleared ? 1 : 0;
        s.deaths += r.deaths;
        s.attempts += r.attempts;
        s.maxAttempts = std::max(s.maxAttempts, r.attempts);
        for (const std::string& cause : r.causes)
            ++s.causes[cause];
        attempts[at->second].push_back(r.attempts);
        throws[at->second].push_back(r.throws);
        coins[at->second].push_back(r.coins);
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        scores[i].medianAttempts = Median(attempts[i]);
        scores[i].medianThrows = Median(throws[i]);
        scores[i].medianCoins = Median(coins[i]);
    }
    // Comes last because the index into attempts, throws and coins holds only while the scores are
    // in their first order. Being stable, the sort keeps the order of measuring within a pool.
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
        return PoolIndex(a.pool) < PoolIndex(b.pool);
    });
    return scores;
}

// The medians here are taken over all the pool's autoplay runs, not over its patterns' medians, so
// a pattern with more runs weighs more. What belongs to a pattern as a whole, such as its deadly
// pieces, comes from Patterns() and is added once each.
std::vector<PoolScore> MeterTable::PoolScores() const {
    std::vector<PoolScore> pools;
    const std::vector<PatternScore> patterns = Patterns();
    for (const std::string& pool : Pools()) {
        PoolScore p;
        p.pool = pool;
        std::vector<double> throws, attempts;
        for (const MeterRun& r : runs_) {
            if (r.pool != pool || r.kind != MeterRun::Kind::Autoplay) continue;
            ++p.runs;
            p.cleared += r.cleared ? 1 : 0;
            p.deaths += r.deaths;
            p.attempts += r.attempts;
            throws.push_back(r.throws);
            attempts.push_back(r.attempts);
            for (const std::string& cause : r.causes)
                ++p.causes[cause];
        }
        bool first = true;
        for (const PatternScore& s : patterns) {
            if (s.pool != pool) continue;
            ++p.patterns;
            p.flingCleared += s.flingClears.empty() ? 0 : 1;
            p.deadlyPieces += s.deadlyPieces;
            // leastCoins starts at 0, so taking the minimum from the outset would leave it at 0;
            // the first pattern sets it instead.
            p.leastCoins = first ? s.medianCoins : std::min(p.leastCoins, s.medianCoins);
            first = false;
        }
        // A pool that was not measured is left out rather than shown with zeros; RampProblems
        // takes its absence as a problem of its own.
        if (p.patterns == 0) continue;
        p.medianThrows = Median(throws);
        p.medianAttempts = Median(attempts);
        pools.push_back(std::move(p));
    }
    return pools;
}

void MeterTable::PrintPattern(std::ostream& out, const PatternScore& s) {
    char head[96];
    // Pads the name to 32 characters so the columns line up; a longer name pushes them right, and
    // one past 95 is cut.
    std::snprintf(head, sizeof head, "%-32s", (s.pool + "/" + s.pattern).c_str());
    out << head << " cleared " << s.cleared << "/" << s.runs << "  attempts "
        << Fixed(s.medianAttempts, 1) << " (max " << s.maxAttempts << ")  throws "
        << Fixed(s.medianThrows, 1) << "  deaths " << s.deaths << " (rate "
        << Fixed(s.DeathRate(), 2) << ")  coins " << Fixed(s.medianCoins, 1) << "  flings "
        << (s.flingClears.empty() ? std::string("no")
                                  : "clear (" +
                                        [&] {
                                            std::string names;
                                            for (const std::string& n : s.flingClears)
                                                names += (names.empty() ? "" : ",") + n;
                                            return names;
                                        }() +
                                        ")")
        << "  causes " << Causes(s.causes) << '\n';
}

void MeterTable::PrintPool(std::ostream& out, const PoolScore& p) {
    char head[32];
    std::snprintf(head, sizeof head, "%-7s", p.pool.c_str());
    out << "pool " << head << " patterns " << p.patterns << "  cleared " << p.cleared << "/"
        << p.runs << "  median throws " << Fixed(p.medianThrows, 1) << "  median attempts "
        << Fixed(p.medianAttempts, 1) << "  death rate " << Fixed(p.DeathRate(), 3)
        << "  cleared by flings " << p.flingCleared << "  least coins " << Fixed(p.leastCoins, 1)
        << "  deadly pieces " << p.deadlyPieces << "  causes " << Causes(p.causes) << '\n';
}

void MeterTable::Print(std::ostream& out) const {
    for (const PatternScore& s : Patterns())
        PrintPattern(out, s);
    for (const PoolScore& p : PoolScores())
        PrintPool(out, p);
}

std::vector<std::string> MeterTable::RampProblems() const {
    std::vector<std::string> problems;
    const std::vector<PoolScore> pools = PoolScores();
    auto find = [&pools](const std::string& name) -> const PoolScore* {
        for (const PoolScore& p : pools)
            if (p.pool == name) return &p;
        return nullptr;
    };
    // Fever stands outside the ramp: it is not compared with its neighbours and has its own rules
    // further down.
    const char* ramp[] = {"start", "easy", "normal", "hard"};
    for (const char* name : ramp) {
        if (!find(name)) problems.push_back(std::string("the table has no ") + name + " pool");
    }
    // The comparisons below dereference find() unchecked, so they may run only when all four pools
    // are there.
    if (!problems.empty()) return problems;
    for (std::size_t i = 1; i < std::size(ramp); ++i) {
        const PoolScore& low = *find(ramp[i - 1]);
        const PoolScore& high = *find(ramp[i]);
        // Growth must be strict: medians of 6.0 and 6.0 are reported as not growing.
        if (!(high.medianThrows > low.medianThrows))
            problems.push_back("median throws do not grow from " + low.pool + " (" +
                               Fixed(low.medianThrows, 1) + ") to " + high.pool + " (" +
                               Fixed(high.medianThrows, 1) + ")");
        // Start may kill nobody; every pool above it kills more often than the one below.
        if (!(high.DeathRate() > low.DeathRate()))
            problems.push_back("the death rate does not grow from " + low.pool + " (" +
                               Fixed(low.DeathRate(), 3) + ") to " + high.pool + " (" +
                               Fixed(high.DeathRate(), 3) + ")");
    }
    // These rules hold for single patterns, because one bad pattern can vanish in its pool's
    // median.
    for (const PatternScore& s : Patterns()) {
        const std::string name = s.pool + "/" + s.pattern;
        if ((s.pool == "normal" || s.pool == "hard") && !s.flingClears.empty())
            problems.push_back(name + " is cleared by straight flings (" + s.flingClears.front() +
                               ")");
        if (s.pool == "fever" && s.deadlyPieces > 0)
            problems.push_back(name + " has " + std::to_string(s.deadlyPieces) + " deadly pieces");
        if (s.pool == "fever" && s.medianCoins < FEVER_COINS)
            problems.push_back(name + " pays " + Fixed(s.medianCoins, 1) + " coins, fewer than " +
                               Fixed(FEVER_COINS, 0));
        // A pattern cleared in 7 of 8 runs is reported as not cleared in 1 of 8. One with only
        // fling rows has 0 of 0 and passes.
        if (s.cleared < s.runs)
            problems.push_back(name + " is not cleared in " + std::to_string(s.runs - s.cleared) +
                               " of " + std::to_string(s.runs) + " autoplay runs");
    }
    return problems;
}
