/*
 * Records paid orders in a small text file and works out which still have to be delivered. An
 * order starts Pending in AddPaid, turns Granting in BeginGrant and ends Consumed or Owned,
 * through FinishGrant or, after an interrupted run, through Undelivered. The link between the two
 * is a mark of the grant file, taken before the grant: a different mark later means the file has
 * been saved since. Open reads the ledger or recovers a copy, and changes go through Write, which
 * replaces the whole file.
 */
#include "engine/services/PurchaseLedger.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/FileRecovery.h"

namespace engine {

namespace {

// Parse compares the first line with this text exactly, so changing it makes existing ledgers
// unreadable.
constexpr std::string_view HEADER = "lilyvault-purchases 1";
constexpr std::string_view NEXT = "next";
// Grant files (save files) are small; a mark reads the whole file.
constexpr std::size_t MAX_GRANT_FILE_BYTES = std::size_t{64} << 20;

// Values are held as int so that one pair of lookups serves both enums. The names are what the
// ledger file contains: renaming one makes Parse refuse files that hold the old word.
struct Named {
    const char* name;
    int value;
};
constexpr Named TYPE_NAMES[] = {{"Consumable", static_cast<int>(ProductType::Consumable)},
                                {"NonConsumable", static_cast<int>(ProductType::NonConsumable)},
                                {"Subscription", static_cast<int>(ProductType::Subscription)}};
constexpr Named STATE_NAMES[] = {{"Pending", static_cast<int>(PurchaseLedger::State::Pending)},
                                 {"Granting", static_cast<int>(PurchaseLedger::State::Granting)},
                                 {"Consumed", static_cast<int>(PurchaseLedger::State::Consumed)},
                                 {"Owned", static_cast<int>(PurchaseLedger::State::Owned)}};

template <std::size_t N>
std::optional<int> ValueOf(const Named (&names)[N], std::string_view name) {
    for (const Named& entry : names)
        if (name == entry.name) return entry.value;
    return std::nullopt;
}

template <std::size_t N>
const char* NameOf(const Named (&names)[N], int value) {
    for (const Named& entry : names)
        if (entry.value == value) return entry.name;
    return "?";
}

// Order and product ids are single words of printable ASCII.
bool IsToken(std::string_view word) {
    if (word.empty()) return false;
    return std::all_of(word.begin(), word.end(), [](char c) { return c > ' ' && c < 127; });
}

// Splits at single spaces, so two in a row give an empty word between them, which IsToken or the
// name lookup then refuses. The views point into `line` and last only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Consumable(const PurchaseLedger::Order& order) {
    return order.type == ProductType::Consumable;
}

}  // namespace

const char* OrderStateName(PurchaseLedger::State state) {
    return NameOf(STATE_NAMES, static_cast<int>(state));
}

// A ledger made this way has no path and lives in memory only: Write reports success without
// touching a file.
PurchaseLedger::PurchaseLedger(std::string grantFile) : grantFile_(std::move(grantFile)) {}

// Tries the ledger itself, then the recovery copies, then starts empty. A file that cannot be read
// blocks recording and is left in place, while one that was read but does not parse is moved aside
// first, so that the new ledger does not overwrite it.
PurchaseLedger PurchaseLedger::Open(const std::string& path, std::string grantFile) {
    PurchaseLedger ledger(std::move(grantFile));
    ledger.path_ = path;
    SmallFile file = ReadSmallFile(path, MAX_BYTES);
    std::string reason = file.reason;
    // `reason` starts as the read problem and is replaced by Parse's own when the text is at
    // fault.
    if (file.status == SmallFile::Status::Read && ledger.Parse(file.bytes, reason)) return ledger;
    if (file.status == SmallFile::Status::NotAFile ||
        file.status == SmallFile::Status::Unreadable) {
        // It may hold the player's purchases: never write over it.
        ledger.canRecord_ = false;
        LogError(
            "purchase ledger '%s' cannot be read: %s; no purchase can be made this run, "
            "and the file stays as it is",
            path.c_str(), reason.c_str());
        return ledger;
    }
    std::string what = "purchase ledger '" + path + "' is missing";
    if (file.status != SmallFile::Status::Missing) {
        std::string aside, error;
        if (!MoveAside(path, aside, error)) {
            ledger.canRecord_ = false;
            LogError(
                "purchase ledger '%s' cannot be read (%s) nor moved aside (%s); no "
                "purchase can be made this run",
                path.c_str(), reason.c_str(), error.c_str());
            return ledger;
        }
        what = "purchase ledger '" + path + "' cannot be read (" + reason + "); moved it to '" +
               aside + "'";
    }
    ledger.orders_.clear();
    ledger.next_ = 1;
    // The first copy that parses wins, so the order of the candidates matters. A missing ledger
    // takes this path too, not only a damaged one.
    for (const std::string& candidate : RecoveryCandidates(path)) {
        SmallFile copy = ReadSmallFile(candidate, MAX_BYTES);
        std::string ignored;
        if (copy.status != SmallFile::Status::Read || !ledger.Parse(copy.bytes, ignored)) continue;
        LogWarning("%s; restored %zu orders from '%s'", what.c_str(), ledger.orders_.size(),
                   candidate.c_str());
        // Puts the recovered orders back under the ledger's own name, where the next start looks
        // first.
        ledger.Write();
        return ledger;
    }
    ledger.orders_.clear();
    ledger.next_ = 1;
    // A first run has no ledger: that is no news. A damaged one without a good copy is.
    if (file.status != SmallFile::Status::Missing)
        LogError("%s and starting an empty one", what.c_str());
    return ledger;
}

// The order counts as recorded only once the file is written. If that fails, both the list and the
// counter go back, so memory does not hold an order the disk lacks.
std::optional<PurchaseLedger::Order> PurchaseLedger::AddPaid(const std::string& productId,
                                                             ProductType type,
                                                             std::string_view prefix,
                                                             std::string& error) {
    if (!canRecord_) {
        error = "the purchase ledger '" + path_ + "' could not be read, so nothing is recorded";
        return std::nullopt;
    }
    if (!IsToken(productId)) {
        error = "the product id '" + productId + "' cannot be recorded";
        return std::nullopt;
    }
    Order order;
    // The stamp only resolves seconds; the counter tells apart two orders made within the same
    // one. With prefix "HOUSE" and `next_` 12 the id begins "HOUSE-" and ends "-12".
    order.orderId = std::string(prefix) + "-" + UtcStamp() + "-" + std::to_string(next_);
    order.productId = productId;
    order.type = type;
    orders_.push_back(order);
    ++next_;
    if (!Write()) {
        orders_.pop_back();
        --next_;
        error = "the purchase ledger '" + path_ + "' cannot be written";
        return std::nullopt;
    }
    return order;
}

// Returns what still has to be granted and settles interrupted grants on the way. If a Granting
// order has mark "a:1f" and the file still gives "a:1f", its grant was not saved and it is due
// again. If the file now gives "b:3c", it was saved and the order is closed.
std::vector<PurchaseLedger::Order> PurchaseLedger::Undelivered() {
    std::vector<Order> due;
    bool settled = false;
    // Computed once for all orders, since it reads the whole grant file.
    const std::string mark = grantFile_.empty() ? std::string() : FileMark(grantFile_);
    for (Order& order : orders_) {
        if (order.state == State::Pending) {
            due.push_back(order);
        } else if (order.state == State::Granting) {
            // Without a grant file there is nothing to compare, so a Granting order is taken as
            // delivered.
            if (!grantFile_.empty() && order.grantMark == mark) {
                due.push_back(order);
            } else {
                order.state = Consumable(order) ? State::Consumed : State::Owned;
                order.grantMark.clear();
                settled = true;
            }
        }
    }
    if (settled) Write();
    return due;
}

// Pending and Granting orders are included: a paid product counts as owned before its grant is
// finished.
std::vector<PurchaseLedger::Order> PurchaseLedger::NonConsumables() const {
    std::vector<Order> owned;
    for (const Order& order : orders_)
        if (!Consumable(order) && order.state != State::Consumed) owned.push_back(order);
    return owned;
}

// The pointer goes into `orders_`, so it must not be kept across a call that adds or removes
// orders.
const PurchaseLedger::Order* PurchaseLedger::OwnedNonConsumable(std::string_view productId) const {
    for (const Order& order : orders_)
        if (!Consumable(order) && order.productId == productId && order.state != State::Consumed)
            return &order;
    return nullptr;
}

// Call this before the grant changes the game's save. True means the caller may grant; an unknown
// or consumed order gives false, as does one whose new state cannot be written.
bool PurchaseLedger::BeginGrant(const std::string& orderId) {
    Order* order = FindMutable(orderId);
    if (!order) return false;
    if (order->state == State::Owned) return true;  // a restore: granting again is harmless
    if (order->state != State::Pending && order->state != State::Granting) return false;
    // A granting order keeps the mark it has: the file may hold its grant by now.
    if (order->state == State::Granting) return true;
    if (!canRecord_) return false;
    order->state = State::Granting;
    // Taken before the grant, so that a later difference shows a save has happened. The word
    // "none" fills the place without a grant file, because Parse demands a mark on each Granting
    // order.
    order->grantMark = grantFile_.empty() ? "none" : FileMark(grantFile_);
    if (Write()) return true;
    // Back to Pending, so that the order is still offered for delivery.
    order->state = State::Pending;
    order->grantMark.clear();
    return false;
}

// Meant to follow the save that holds the grant. Orders in a state other than Granting are left
// alone, so a second call, or one for a restored order, does nothing.
void PurchaseLedger::FinishGrant(const std::string& orderId) {
    Order* order = FindMutable(orderId);
    if (!order || order->state != State::Granting) return;
    // A non-consumable needs no proof from the file: it stays listed as Owned and can be granted
    // again by a restore.
    if (!Consumable(*order)) {
        order->state = State::Owned;
    } else if (grantFile_.empty() || FileMark(grantFile_) != order->grantMark) {
        order->state = State::Consumed;
    } else {
        // Not on disk yet: the next save of the grant file takes it there, and the next start
        // settles the order from the file.
        return;
    }
    order->grantMark.clear();
    Prune();
    Write();  // a failure leaves it Granting on disk: the next start settles it from the file
}

const PurchaseLedger::Order* PurchaseLedger::Find(std::string_view orderId) const {
    for (const Order& order : orders_)
        if (order.orderId == orderId) return &order;
    return nullptr;
}

PurchaseLedger::Order* PurchaseLedger::FindMutable(std::string_view orderId) {
    // Dropping the const is sound because this method is itself non-const, so the order found
    // belongs to a ledger that may be changed.
    return const_cast<Order*>(std::as_const(*this).Find(orderId));
}

// Limits the history of consumed orders. AddPaid appends, so the ones nearest the front are the
// oldest and go first: three over the limit removes the first three consumed. Owned orders stay,
// since restores are answered from them.
void PurchaseLedger::Prune() {
    const auto consumed = static_cast<std::size_t>(std::count_if(
        orders_.begin(), orders_.end(), [](const Order& o) { return o.state == State::Consumed; }));
    std::size_t drop = consumed > MAX_CONSUMED_KEPT ? consumed - MAX_CONSUMED_KEPT : 0;
    // `drop` is captured by reference so that copies of the predicate made by the algorithm share
    // one count.
    std::erase_if(orders_, [&drop](const Order& o) {
        if (drop == 0 || o.state != State::Consumed) return false;
        --drop;
        return true;
    });
}

// One line per order: id, product, type and state, with the mark as a fifth word while Granting,
// as in "HOUSE-7 gems Consumable Granting a:1f". Parse accepts exactly this layout, so the two
// must change together.
std::string PurchaseLedger::Serialize() const {
    std::string text(HEADER);
    text.append("\n").append(NEXT).append(" ").append(std::to_string(next_)).append("\n");
    for (const Order& order : orders_) {
        text.append(order.orderId)
            .append(" ")
            .append(order.productId)
            .append(" ")
            .append(NameOf(TYPE_NAMES, static_cast<int>(order.type)))
            .append(" ")
            .append(OrderStateName(order.state));
        if (order.state == State::Granting) text.append(" ").append(order.grantMark);
        text.append("\n");
    }
    return text;
}

// Builds everything in locals and assigns the members only at the end, so a refused text leaves
// the ledger as it was. One bad line refuses the whole text, which lets Open turn to a recovery
// copy rather than go on with part of the orders.
bool PurchaseLedger::Parse(std::string_view text, std::string& reason) {
    std::vector<Order> orders;
    std::uint64_t next = 0;
    std::size_t lineNumber = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Serialize ends each line with a line break, so a last line without one means the text
        // was cut off.
        if (end == std::string_view::npos) {
            reason = "it ends in the middle of a line";
            return false;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++lineNumber;
        const auto bad = [&](const std::string& what) {
            reason = "line " + std::to_string(lineNumber) + " " + what;
            return false;
        };
        if (!headerSeen) {
            if (line != HEADER) return bad("is not the ledger's first line");
            headerSeen = true;
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        if (lineNumber == 2) {
            // The null pointer stands for a line without exactly two words, and is tested before
            // anything reads through it.
            const auto* first = words.size() == 2 ? words[1].data() : nullptr;
            if (!first || words[0] != NEXT ||
                std::from_chars(first, first + words[1].size(), next).ec != std::errc() ||
                next == 0)
                return bad("should be 'next' and the next order's number");
            continue;
        }
        if (words.size() < 4 || words.size() > 5) return bad("is not an order");
        Order order;
        order.orderId = std::string(words[0]);
        order.productId = std::string(words[1]);
        const std::optional<int> type = ValueOf(TYPE_NAMES, words[2]);
        const std::optional<int> state = ValueOf(STATE_NAMES, words[3]);
        if (!IsToken(order.orderId) || !IsToken(order.productId) || !type || !state)
            return bad("is not an order");
        order.type = static_cast<ProductType>(*type);
        order.state = static_cast<State>(*state);
        // Both mismatches are refused: a Granting order without a mark could not be settled, and a
        // mark in another state has no meaning.
        if ((order.state == State::Granting) != (words.size() == 5))
            return bad("has a grant mark where it should not, or none where it should");
        if (words.size() == 5) order.grantMark = std::string(words[4]);
        if (order.state == State::Owned && order.type == ProductType::Consumable)
            return bad("owns a consumable");
        // Find stops at the first match, so a second order with the same id could not be reached.
        for (const Order& earlier : orders)
            if (earlier.orderId == order.orderId) return bad("repeats an order");
        orders.push_back(std::move(order));
    }
    // Catches an empty text and one that ends after its header, neither of which fails inside the
    // loop.
    if (!headerSeen || next == 0) {
        reason = "it is not a purchase ledger";
        return false;
    }
    orders_ = std::move(orders);
    next_ = next;
    return true;
}

bool PurchaseLedger::Write() {
    if (path_.empty()) return true;
    std::string error;
    const WriteOutcome outcome =
        WriteFileAtomic(path_, Serialize(), AtomicWriteOptions{.keepBackup = true}, error);
    // Callers undo their change in memory on false, so it is returned only when the file was not
    // written. NotFlushed counts as recorded and is just logged.
    if (outcome == WriteOutcome::NotWritten) {
        LogError("%s", error.c_str());
        return false;
    }
    if (outcome == WriteOutcome::NotFlushed) LogWarning("%s", error.c_str());
    return true;
}

// The mark is the size and a hash in hexadecimal, joined by a colon: an empty file gives
// "0:cbf29ce484222325". It has no spaces, so it fits as one word in the ledger's line. A file that
// is unreadable both times gives equal marks, which keeps the order undelivered rather than
// closing it without evidence.
std::string PurchaseLedger::FileMark(const std::string& path) {
    const SmallFile file = ReadSmallFile(path, MAX_GRANT_FILE_BYTES);
    if (file.status == SmallFile::Status::Missing) return "none";
    if (file.status != SmallFile::Status::Read) return "unreadable";
    // FNV-1a, 64 bits: a change of the file, not an attacker, is what it has to see.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : file.bytes) {
        // Without the cast a signed char above ASCII would be sign-extended and flip the upper
        // bits too, giving another hash than where char is unsigned.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    std::ostringstream mark;
    mark << std::hex << file.bytes.size() << ':' << hash;
    return mark.str();
}

}  // namespace engine
