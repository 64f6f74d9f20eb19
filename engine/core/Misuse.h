#pragma once
// Programmer misuse of the engine (a parenting loop, a routine started on an inactive object):
// one error line naming the objects' paths, an assertion in debug builds, then the caller fails
// safely and leaves everything as it was.
//
//   if (parent->IsChildOf(*this))
//       return ReportMisuse("SetParent: \"%s\" under its own child \"%s\"", ...);
//
// Content and run-time failures are not misuse: they log with context and carry on (Log.h).

namespace engine {

void ReportMisuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, misuse only logs, in debug builds too: for tests that provoke it on purpose.
class ScopedMisuseAllowed {
public:
    ScopedMisuseAllowed();
    ~ScopedMisuseAllowed();
    ScopedMisuseAllowed(const ScopedMisuseAllowed&) = delete;
    ScopedMisuseAllowed& operator=(const ScopedMisuseAllowed&) = delete;
};

}  // namespace engine
