// Save-file figures for a full inventory (28 skins): loading it the way the game does at start
// (read, decode, copy into skins) and saving it (encode, write a temporary file, flush it to
// disk, rename it over the old one, flush the folder). Medians of wall-clock time, with the
// spread printed beside them for information.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/data/PlayerDataStore.h"

namespace {

constexpr int LOAD_RUNS = 2000;
constexpr int WRITE_RUNS = 200;

struct Spread {
    double median, min, max;
};

Spread Measure(int runs, const std::function<void()>& work) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.front(), us.back()};
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/lilyvault-bench-save-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "bench_save: cannot make a folder under %s\n", folder.c_str());
        return 1;
    }
    const std::string path = SavePath(folder);

    PlayerData data{57, 98765, {}};
    for (int i = 0; i < 28; ++i)
        data.currSkinData.push_back({i, "FrogSkin_" + std::to_string(i), i % 3 == 0});
    if (!SavePlayerData(path, data)) return 1;

    std::size_t skins = 0;
    const Spread load = Measure(LOAD_RUNS, [&] {
        const LoadedPlayerData loaded = LoadPlayerData(path, [] { return nullptr; });
        skins += loaded.currSkinData.size();
    });
    bool saved = true;
    const Spread write = Measure(WRITE_RUNS, [&] { saved = SavePlayerData(path, data) && saved; });
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove_all(folder);
    if (skins != 28u * LOAD_RUNS || !saved) {
        std::fprintf(stderr, "bench_save: the save did not load or write as it should\n");
        return 1;
    }

    std::printf("# a %ju-byte save of 28 skins in %s\n", static_cast<std::uintmax_t>(bytes),
                folder.c_str());
    std::printf("# save_load_us min %.1f max %.1f over %d runs\n", load.min, load.max, LOAD_RUNS);
    std::printf("# save_write_us min %.1f max %.1f over %d runs\n", write.min, write.max,
                WRITE_RUNS);
    std::printf("figure save_load_us %.1f us\n", load.median);
    std::printf("figure save_write_us %.1f us\n", write.median);
    return 0;
}
