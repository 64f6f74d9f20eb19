/*
 * Logs misuse as an error, then asserts unless a ScopedMisuseAllowed is alive; with assertions
 * compiled out, control returns to the caller.
 */
#include "engine/core/Misuse.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A count rather than a flag, so scopes can nest: when the inner of two ends, 1 remains.
int& AllowedDepth() {
    static int depth = 0;
    return depth;
}

}  // namespace

void ReportMisuse(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    LogError("misuse: %s", message);
    assert(AllowedDepth() > 0 && "engine misuse (see the error line above)");
}

ScopedMisuseAllowed::ScopedMisuseAllowed() {
    ++AllowedDepth();
}

ScopedMisuseAllowed::~ScopedMisuseAllowed() {
    --AllowedDepth();
}

}  // namespace engine
