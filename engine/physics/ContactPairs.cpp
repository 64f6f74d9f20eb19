/*
 * Keeps one record per pair of objects in a hash table with open addressing and linear probing,
 * along with a list of the pairs that changed. Keys are ordered by MakeKey so that both orders of
 * two objects reach the same record. Records move when the table grows or an entry is removed, so
 * the change list stores keys, and pointers or references to records must not be kept across those
 * calls.
 */
#include <utility>

#include "engine/physics/Physics2D_internal.h"

namespace engine {
namespace {

// Must be a power of two, since slots are picked with size - 1 as a bit mask; Grow keeps this by
// doubling.
constexpr std::size_t INITIAL_SLOTS = 256;  // a built stage touches a few dozen pairs at most

bool Before(ObjectId x, ObjectId y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

bool Empty(const ContactPairs::Pair& pair) {
    // Index 0 marks a free slot, so no stored key may have it in a.
    return pair.key.a.index == 0;
}

}  // namespace

ContactPairs::Key ContactPairs::MakeKey(ObjectId first, ObjectId second, bool* swapped) {
    const bool swap = Before(second, first);
    // The swapped flag lets the caller exchange any per-side data to match the key's order.
    if (swapped) *swapped = swap;
    return swap ? Key{second, first} : Key{first, second};
}

std::size_t ContactPairs::Hash(const Key& key) {
    std::uint64_t h = (std::uint64_t(key.a.index) << 32 | key.b.index) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(key.a.generation) << 32 | key.b.generation) * 0xC2B2AE3D27D4EB4Full;
    // Folds high bits into the low ones, which are all that the mask keeps.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

ContactPairs::Pair* ContactPairs::Find(const Key& key) {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Ends at the key or at the first free slot; the load limit in FindOrAdd ensures there is one.
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Pair& slot = slots_[i];
        if (Empty(slot)) return nullptr;
        if (slot.key == key) return &slot;
    }
}

ContactPairs::Pair& ContactPairs::FindOrAdd(const Key& key) {
    if (Pair* found = Find(key)) return *found;
    // Grows beyond three quarters full: 256 slots take 192 pairs, and the 193rd (772 > 768)
    // doubles them. An empty table grows here too, before the mask is computed.
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (!Empty(slots_[i]))
        i = (i + 1) & mask;
    slots_[i] = Pair{};
    slots_[i].key = key;
    ++size_;
    return slots_[i];
}

void ContactPairs::Remove(const Key& key) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (true) {
        if (Empty(slots_[i])) return;
        if (slots_[i].key == key) break;
        i = (i + 1) & mask;
    }
    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (hole + 1) & mask; !Empty(slots_[j]); j = (j + 1) & mask) {
        // With the hole at 5 and j at 7, home 6 stays but home 4 moves, or the hole would cut off
        // its probe. Wrapped, with the hole at 254 and j at 1 of 256, homes 255, 0 and 1 stay.
        const std::size_t home = Hash(slots_[j].key) & mask;
        // Move j into the hole unless its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = Pair{};
    --size_;
}

void ContactPairs::Grow() {
    std::vector<Pair> old = std::move(slots_);
    slots_.assign(old.empty() ? INITIAL_SLOTS : old.size() * 2, Pair{});
    const std::size_t mask = slots_.size() - 1;
    for (const Pair& pair : old) {
        if (Empty(pair)) continue;
        // The mask has changed, so every pair is placed afresh; copying it whole keeps its queued
        // flag.
        std::size_t i = Hash(pair.key) & mask;
        while (!Empty(slots_[i]))
            i = (i + 1) & mask;
        slots_[i] = pair;
    }
    // Both lists are reserved because TakeChanged swaps their buffers.
    if (changed_.capacity() < slots_.size()) {
        changed_.reserve(slots_.size());
        handling_.reserve(slots_.size());
    }
}

void ContactPairs::Queue(Pair& pair) {
    // TakeChanged does not clear this flag, so a pair can be queued again only once its flag has
    // been reset.
    if (pair.queued) return;
    pair.queued = true;
    changed_.push_back(pair.key);
}

// The returned list stays valid until the next call, which clears it. Pairs queued meanwhile go to
// the other list, so the caller can loop over this one while queuing more. A key in it may have
// been removed since, in which case Find returns null.
std::vector<ContactPairs::Key>& ContactPairs::TakeChanged() {
    handling_.clear();
    handling_.swap(changed_);
    return handling_;
}

}  // namespace engine
