/*
 * Shrinks each picture as it arrives and keeps only the small copy, so the caller's pixels are not
 * needed after Add. StartRow opens a row and Add appends to the latest one, which makes call order
 * the layout. Write then measures the rows, copies the thumbnails onto one buffer and encodes it;
 * it changes nothing, so more pictures can follow.
 */
#pragma once
// A contact sheet: pictures of different sizes in a grid, one row a group, each scaled down to
// the same height (its shape kept), on white; written as one PNG to look at as a whole.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace gametest {

class ContactSheet {
public:
    explicit ContactSheet(int thumbHeight, int gap = 8) : thumbHeight_(thumbHeight), gap_(gap) {}

    void StartRow() { rows_.emplace_back(); }
    // RGBA rows from the top, scaled down here by averaging.
    void Add(const std::vector<std::uint8_t>& rgba, int width, int height) {
        // Runs before the size check, so even a rejected picture opens the first row.
        if (rows_.empty()) StartRow();
        if (width <= 0 || height <= 0 ||
            rgba.size() != static_cast<std::size_t>(width) * height * 4)
            return;
        Thumb thumb;
        thumb.h = thumbHeight_;
        // A 1080 by 1920 picture at height 320 becomes 180 wide; the minimum of 1 keeps a very
        // narrow one visible.
        thumb.w = std::max(1, width * thumbHeight_ / height);
        thumb.rgba.resize(static_cast<std::size_t>(thumb.w) * thumb.h * 4);
        for (int y = 0; y < thumb.h; ++y) {
            // Each target pixel averages a block of source pixels. When a small picture is
            // enlarged the block could be empty, so it spans at least one row: from height 2 to 4,
            // y = 1 reads row 0 alone.
            const int y0 = y * height / thumb.h, y1 = std::max(y0 + 1, (y + 1) * height / thumb.h);
            for (int x = 0; x < thumb.w; ++x) {
                const int x0 = x * width / thumb.w,
                          x1 = std::max(x0 + 1, (x + 1) * width / thumb.w);
                unsigned sum[4] = {0, 0, 0, 0};
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += rgba[(static_cast<std::size_t>(sy) * width + sx) * 4 + c];
                const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
                for (int c = 0; c < 4; ++c)
                    thumb.rgba[(static_cast<std::size_t>(y) * thumb.w + x) * 4 + c] =
                        static_cast<std::uint8_t>(sum[c] / n);
            }
        }
        rows_.back().push_back(std::move(thumb));
    }

    bool Write(const std::string& path) const {
        int width = 0;
        for (const auto& row : rows_) {
            int w = gap_;
            for (const Thumb& t : row)
                w += t.w + gap_;
            width = std::max(width, w);
        }
        const int height = static_cast<int>(rows_.size()) * (thumbHeight_ + gap_) + gap_;
        // Without rows the width is 0, and with only empty rows it is one gap; neither leaves
        // anything to write.
        if (width <= gap_ || rows_.empty()) return false;
        // Filling with 255 gives opaque white, which stays visible in the gaps and to the right of
        // shorter rows.
        std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4, 255);
        int top = gap_;
        for (const auto& row : rows_) {
            int left = gap_;
            for (const Thumb& t : row) {
                // Whole pixel rows are copied, alpha included, with no blending against the white.
                for (int y = 0; y < t.h; ++y)
                    std::copy_n(&t.rgba[static_cast<std::size_t>(y) * t.w * 4], t.w * 4,
                                &sheet[(static_cast<std::size_t>(top + y) * width + left) * 4]);
                left += t.w + gap_;
            }
            top += thumbHeight_ + gap_;
        }
        return engine::WritePng(path, width, height, sheet.data(), nullptr);
    }

private:
    struct Thumb {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
    };
    int thumbHeight_, gap_;
    std::vector<std::vector<Thumb>> rows_;
};

}  // namespace gametest
