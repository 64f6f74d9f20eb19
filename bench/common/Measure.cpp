/*
 * Counts heap allocations by replacing the global new operators, and measures scopes with
 * callgrind requests and a steady clock. A Phase clears the callgrind totals and flips collection
 * on when built, then flips it back and dumps the totals when destroyed. Printed lines and dump
 * labels carry the results out.
 */
#include "bench/common/Measure.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <valgrind/callgrind.h>

namespace {
std::uint64_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory, so zero bytes become
    // one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 40 bytes at
    // alignment 32 give 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace bench {

bool UnderValgrind() {
    return RUNNING_ON_VALGRIND != 0;
}

// A count of zero or less becomes 1, which keeps the later division valid.
Phase::Phase(std::string name, std::int64_t repetitions)
    : name_(std::move(name)), repetitions_(repetitions > 0 ? repetitions : 1) {
    start_ = std::chrono::steady_clock::now();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
}

Phase::~Phase() {
    // Collection stops first, so building the label is not counted.
    CALLGRIND_TOGGLE_COLLECT;
    const std::string dump = "phase " + name_ + " " + std::to_string(repetitions_);
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
    if (!UnderValgrind()) {
        std::printf("phase %s %.3f us per repetition (wall clock)\n", name_.c_str(),
                    SecondsPerRepetition() * 1e6);
    }
}

double Phase::SecondsPerRepetition() const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    return elapsed.count() / static_cast<double>(repetitions_);
}

void Ratio(const std::string& name, const std::string& numerator, const std::string& denominator) {
    std::printf("ratio %s %s %s\n", name.c_str(), numerator.c_str(), denominator.c_str());
}

void Figure(const std::string& name, double value, const std::string& unit) {
    std::printf("figure %s %.6g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

// Frees never lower this total; subtract two readings to count a stretch of code.
std::uint64_t AllocationCount() {
    return allocations;
}

}  // namespace bench
