/*
 * Keeps one process-wide hook that can make a file call fail: a nonzero answer goes into errno,
 * where callers look for real failures.
 */
#include <cerrno>

#include "engine/platform/FileFaults_internal.h"

namespace engine::filefaults {
namespace {

Injector& Current() {
    static Injector injector;
    return injector;
}

}  // namespace

void SetInjector(Injector injector) {
    Current() = std::move(injector);
}

int Inject(Call call, const std::string& path) {
    if (!Current()) return 0;
    const int error = Current()(call, path);
    if (error != 0) errno = error;
    return error;
}

}  // namespace engine::filefaults
