#pragma once
// A transition as a player sees it: the game scene's frames drawn into memory (GameScene with
// `offscreen`), one picture every few frames, each kept as a PNG in a folder of the build and
// all of them on one contact sheet, so a reviewer sees the whole change at a glance. Pictures
// can be asked what they show where an interface element is.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/support/GameScene.h"

namespace gametest {

class PictureSeries {
public:
    static constexpr int SHEET_COLUMNS = 10;
    static constexpr int THUMB_DIVISOR = 4;

    // Pictures go to LILY_SHOTS_DIR/name (emptied first).
    PictureSeries(GameScene& scene, int width, int height, const std::string& name)
        : scene_(scene),
          width_(width),
          height_(height),
          folder_(std::string(LILY_SHOTS_DIR) + "/" + name) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~PictureSeries() { WriteSheet(); }

    // The latest frame as a picture, kept as NNNNN.png (the series' own frame count).
    void Take(int frame) {
        pixels_ = scene_.Pixels();
        if (pixels_.size() != static_cast<std::size_t>(width_) * height_ * 4) return;
        char name[32];
        std::snprintf(name, sizeof name, "/%05d.png", frame);
        engine::WritePng(folder_ + name, width_, height_, pixels_.data(), nullptr);
        thumbs_.push_back(Thumbnail());
        ++taken_;
    }
    int Taken() const { return taken_; }

    // Of the latest picture, within an interface element's rectangle: the share of pixels at
    // least `luminance` bright (0..1), and the mean colour.
    float BrightShare(const std::string& path, float luminance) const {
        float share = 0.0f;
        Within(path, [&](const std::uint8_t* p, int count) {
            if (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2] >= luminance * 255.0f)
                share += 1.0f / static_cast<float>(count);
        });
        return share;
    }
    // The share of pixels within `tolerance` (per channel, 0..1) of a colour: a text of its own
    // colour, told apart from what flies past it.
    float ColourShare(const std::string& path, glm::vec3 colour, float tolerance) const {
        float share = 0.0f;
        Within(path, [&](const std::uint8_t* p, int count) {
            const glm::vec3 c = glm::vec3(p[0], p[1], p[2]) / 255.0f;
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance)
                share += 1.0f / static_cast<float>(count);
        });
        return share;
    }
    // How well a text reads in the latest picture: the contrast ratio (WCAG's, from relative
    // luminance) of its ink (the brightest pixels of its rectangle) over what lies behind it
    // (the rectangle's median).
    float TextContrast(const std::string& path) const {
        std::vector<float> lum;
        Within(path, [&](const std::uint8_t* p, int) {
            const auto linear = [](std::uint8_t v) {
                const float c = static_cast<float>(v) / 255.0f;
                return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
            };
            lum.push_back(0.2126f * linear(p[0]) + 0.7152f * linear(p[1]) + 0.0722f * linear(p[2]));
        });
        if (lum.empty()) return 0.0f;
        std::sort(lum.begin(), lum.end());
        const float behind = lum[lum.size() / 2];
        const float ink = lum[lum.size() * 98 / 100];
        return (std::max(ink, behind) + 0.05f) / (std::min(ink, behind) + 0.05f);
    }
    glm::vec4 MeanColour(const std::string& path) const {
        glm::vec4 sum(0.0f);
        int n = 0;
        Within(path, [&](const std::uint8_t* p, int) {
            sum += glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
            ++n;
        });
        return n ? sum / static_cast<float>(n) : sum;
    }

private:
    template <class Each>
    void Within(const std::string& path, Each each) const {
        engine::GameObject* object = scene_.Runtime().Find(path);
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || pixels_.empty()) return;
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Interface corners count from the bottom-left; picture rows from the top.
        const int x0 = std::clamp(static_cast<int>(corners[0].x), 0, width_);
        const int x1 = std::clamp(static_cast<int>(corners[2].x), 0, width_);
        const int y0 = std::clamp(height_ - static_cast<int>(corners[2].y), 0, height_);
        const int y1 = std::clamp(height_ - static_cast<int>(corners[0].y), 0, height_);
        const int count = std::max(1, (x1 - x0) * (y1 - y0));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                each(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], count);
    }

    std::vector<std::uint8_t> Thumbnail() const {
        const int w = width_ / THUMB_DIVISOR, h = height_ / THUMB_DIVISOR;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < THUMB_DIVISOR; ++dy)
                        for (int dx = 0; dx < THUMB_DIVISOR; ++dx)
                            sum += pixels_[((static_cast<std::size_t>(y) * THUMB_DIVISOR + dy) *
                                                width_ +
                                            x * THUMB_DIVISOR + dx) *
                                               4 +
                                           c];
                    out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                        static_cast<std::uint8_t>(sum / (THUMB_DIVISOR * THUMB_DIVISOR));
                }
        return out;
    }

    // Every picture of the series in rows, to look at as one (sheet.png).
    void WriteSheet() const {
        if (thumbs_.empty()) return;
        const int w = width_ / THUMB_DIVISOR, h = height_ / THUMB_DIVISOR, gap = 2;
        const int columns = std::min<int>(SHEET_COLUMNS, static_cast<int>(thumbs_.size()));
        const int rows = (static_cast<int>(thumbs_.size()) + columns - 1) / columns;
        const int sheetW = columns * (w + gap), sheetH = rows * (h + gap);
        std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW) * sheetH * 4, 255);
        for (std::size_t i = 0; i < thumbs_.size(); ++i) {
            const int left = static_cast<int>(i) % columns * (w + gap);
            const int top = static_cast<int>(i) / columns * (h + gap);
            for (int y = 0; y < h; ++y)
                std::copy_n(&thumbs_[i][static_cast<std::size_t>(y) * w * 4], w * 4,
                            &sheet[(static_cast<std::size_t>(top + y) * sheetW + left) * 4]);
        }
        engine::WritePng(folder_ + "/sheet.png", sheetW, sheetH, sheet.data(), nullptr);
    }

    GameScene& scene_;
    int width_, height_;
    std::string folder_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::vector<std::uint8_t>> thumbs_;
    int taken_ = 0;
};

}  // namespace gametest
