#pragma once
// Injected file-call failures for as long as the object lives (engine/platform's injector).

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/FileFaults_internal.h"

namespace testsupport {

class FileFaults {
public:
    using Call = engine::filefaults::Call;

    explicit FileFaults(engine::filefaults::Injector injector) {
        engine::filefaults::SetInjector(std::move(injector));
    }
    // `call` on paths that contain `pathPart` fails with `error`, the first `times` times
    // (every time when negative).
    FileFaults(Call call, int error, int times = -1, std::string pathPart = "")
        : FileFaults([call, error, pathPart = std::move(pathPart),
                      left = std::make_shared<std::atomic<int>>(times)](Call made,
                                                                        const std::string& path) {
              if (made != call || path.find(pathPart) == std::string::npos) return 0;
              if (*left == 0) return 0;
              if (*left > 0) --*left;
              return error;
          }) {}
    ~FileFaults() { engine::filefaults::SetInjector({}); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
};

}  // namespace testsupport
