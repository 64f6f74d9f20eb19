// The interface's cost: laying out and drawing eleven screens of about 200 widgets each (one
// per language, so every script's glyphs are in play) the first time and every frame after,
// one screen alone as the game shows them, and text drawn again against text laid out for the
// first time. "Drawing" is writing the frame's draw list that the render backend takes, as the
// interface's overlay does every frame.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/Measure.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Ui.h"
#include "tests/engine/ui/UiSamples.h"

namespace {

constexpr int SCREEN_W = 1080;
constexpr int SCREEN_H = 1920;
constexpr int CARD_COLUMNS = 6;
constexpr int CARD_ROWS = 10;

engine::RectTransform* Place(engine::GameObject* object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 position, glm::vec2 size) {
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::GameObject* Child(const std::string& name, engine::Transform* parent, glm::vec2 position,
                          glm::vec2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return object;
}

engine::Text* Label(engine::Transform* parent, std::string_view text, glm::vec2 position,
                    glm::vec2 size, int fontSize) {
    auto* label = Child("Label", parent, position, size)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

// One shop-like screen: a title, a coin counter, a progress ring, and a grid of cards, each a
// sliced frame with a button, a filled icon and a caption. Returns the number of widgets.
int BuildScreen(engine::Transform* canvas, const uitest::SampleLine& line, int index) {
    int widgets = 0;
    engine::GameObject* root = engine::GameObject::Create(std::string(line.language), canvas);
    Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<engine::Image>()->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    ++widgets;
    Label(root->transform, line.text, {0, 860}, {1000, 120}, 40);
    Label(root->transform, std::to_string(1000 + index * 37), {400, 760}, {200, 60}, 36);
    auto* ring =
        Child("Ring", root->transform, {-400, 760}, {100, 100})->AddComponent<engine::Image>();
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillAmount(0.1f * static_cast<float>(index % 10));
    widgets += 3;
    for (int row = 0; row < CARD_ROWS; ++row) {
        for (int column = 0; column < CARD_COLUMNS; ++column) {
            const glm::vec2 at(-450.0f + 180.0f * column, 600.0f - 150.0f * row);
            engine::GameObject* card = Child("Card", root->transform, at, {160, 130});
            auto* frame = card->AddComponent<engine::Image>();
            frame->SetType(engine::Image::Type::Sliced);
            card->AddComponent<engine::Button>();
            auto* icon =
                Child("Icon", card->transform, {0, 15}, {70, 70})->AddComponent<engine::Image>();
            icon->SetType(engine::Image::Type::Filled);
            icon->SetFillAmount(static_cast<float>((row * CARD_COLUMNS + column) % 8) / 8.0f);
            Label(card->transform, std::to_string(100 + 50 * (row * CARD_COLUMNS + column)),
                  {0, -45}, {150, 36}, 28);
            widgets += 3;
        }
    }
    return widgets;
}

struct Work {
    std::size_t vertices = 0, triangles = 0, commands = 0;
};
Work Measure(const engine::DrawList& list) {
    return {list.Vertices().size(), list.Indices().size() / 3, list.Commands().size()};
}

// One frame of the interface into `list`.
void DrawFrame(engine::DrawList& list) {
    list.Reset({SCREEN_W, SCREEN_H});
    engine::Canvas::DrawAll(list);
}

}  // namespace

int main() {
    const bool slow = bench::UnderValgrind();
    // As the game does at start: registered types are recognised by the interface cheaply.
    engine::RegisterUiComponents(engine::ComponentRegistry::Global());
    engine::Canvas::SetScreenSize(SCREEN_W, SCREEN_H);
    engine::DrawList list;

    // ---- Text: drawn again against laid out for the first time ----
    {
        engine::Runtime runtime;
        runtime.CreateScene("text");
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        // Finding and reading the fonts happens once per run, not per text: done before
        // measuring, at another size so that no glyph measured below is drawn yet.
        Label(canvas->transform, "x 가 あ 中 ж é", {0, 0}, {400, 100}, 11)->Layout();

        std::vector<engine::Text*> labels;
        for (std::size_t i = 0; i < uitest::SAMPLE_LINES.size(); ++i) {
            labels.push_back(Label(canvas->transform, uitest::SAMPLE_LINES[i].text,
                                   {0.0f, 800.0f - 150.0f * i}, {1000, 140}, 44));
        }
        {
            bench::Phase phase("text_first", 1);
            DrawFrame(list);
        }
        const Work work = Measure(list);
        const int repetitions = slow ? 20 : 2000;
        {
            bench::Phase phase("text_again", repetitions);
            for (int i = 0; i < repetitions; ++i)
                DrawFrame(list);
        }
        // New layouts of glyphs already drawn: another box width makes every run new.
        for (engine::Text* label : labels)
            label->Rect()->SetSizeDelta({980, 140});
        {
            bench::Phase phase("text_new_run", 1);
            DrawFrame(list);
        }
        std::printf("work: 11 lines, %zu glyph quads, %zu draw commands\n", work.triangles / 2,
                    work.commands);
        bench::Ratio("ui_text_cached_vs_first_ratio", "text_again", "text_first");
        bench::Ratio("ui_text_cached_vs_new_run_ratio", "text_again", "text_new_run");
    }

    // ---- Eleven screens ----
    {
        engine::Runtime runtime;
        runtime.CreateScene("screens");
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        std::vector<engine::GameObject*> screens;
        int widgets = 0;
        for (std::size_t i = 0; i < uitest::SAMPLE_LINES.size(); ++i) {
            widgets += BuildScreen(canvas->transform, uitest::SAMPLE_LINES[i], static_cast<int>(i));
            screens.push_back(canvas->gameObject->Child(i));
        }
        double first = 0.0;
        {
            bench::Phase phase("screens_first", 1);
            DrawFrame(list);
            first = phase.SecondsPerRepetition();
        }
        const Work all = Measure(list);
        const int frames = slow ? 5 : 300;
        double perFrame = 0.0;
        std::uint64_t allocations = 0;
        {
            bench::Phase phase("screens_frame", frames);
            const std::uint64_t before = bench::AllocationCount();
            for (int i = 0; i < frames; ++i)
                DrawFrame(list);
            allocations = bench::AllocationCount() - before;
            perFrame = phase.SecondsPerRepetition();
        }
        std::printf("work: 11 screens, %d widgets, %zu vertices, %zu triangles, %zu commands\n",
                    widgets, all.vertices, all.triangles, all.commands);
        bench::Figure("ui_eleven_screens_allocs_per_frame", double(allocations) / frames, "count");
        if (!slow) {
            bench::Figure("ui_eleven_screens_first_us", first * 1e6, "us");
            bench::Figure("ui_eleven_screens_frame_us", perFrame * 1e6, "us");
        }

        // As the game shows them: one screen at a time.
        for (std::size_t i = 1; i < screens.size(); ++i)
            screens[i]->SetActive(false);
        DrawFrame(list);
        const Work one = Measure(list);
        double perScreen = 0.0;
        {
            bench::Phase phase("one_screen_frame", frames);
            for (int i = 0; i < frames; ++i)
                DrawFrame(list);
            perScreen = phase.SecondsPerRepetition();
        }
        std::printf("work: 1 screen, %d widgets, %zu vertices, %zu triangles, %zu commands\n",
                    widgets / static_cast<int>(screens.size()), one.vertices, one.triangles,
                    one.commands);
        if (!slow) bench::Figure("ui_one_screen_frame_us", perScreen * 1e6, "us");
    }
    // Pixels the interface holds in textures of its own: the glyph atlas, once (sprites are
    // the render module's, shared with the world).
    bench::Figure("ui_texture_bytes", static_cast<double>(engine::FontLibrary::Get().AtlasBytes()),
                  "bytes");
    return 0;
}
