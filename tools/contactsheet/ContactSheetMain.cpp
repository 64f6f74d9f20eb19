// contactsheet: one picture of every frog skin wearing each of its five faces, drawn from the
// built archives exactly as the game loads them (skeleton, clips and controller from
// respack/anim, images from respack/images), the faces reached through the frog's own
// animator triggers.
//
//   contactsheet --assets DIR --out FILE.png
//
// Rows are skins 00 to 13 on the left and 14 to 27 on the right, numbered; the columns are the
// faces idle, stanby, jump, bounce and die. The six special skins sit on a lighter panel.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/assets/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteLibrary.h"
#include "tools/contactsheet/FigureCanvas.h"

namespace {

// Sizes are in canvas pixels. The sheet has room for two blocks of ROWS skins, so SKIN_COUNT may
// not pass 2 * ROWS; skin 28 would fall in a third block, beyond the right edge.
constexpr int SKIN_COUNT = 28;
constexpr int SPECIAL_SKIN_IDX = 22;
constexpr int ROWS = 14;
constexpr float CELL = 160.0f;
constexpr float LABEL = 56.0f;
constexpr float GAP = 40.0f;
constexpr float TOP = 20.0f;
// A cell of 160 pixels shows about 1.45 world units at this scale; a larger figure reaches into
// its neighbours, as nothing here clips it.
constexpr float PIXELS_PER_UNIT = 110.0f;
constexpr float FRAME = 1.0f / 60.0f;

struct Face {
    const char* trigger;
    float seconds;  // how long after the trigger the face is shown: its most telling moment
};
constexpr Face FACES[] = {
    {"idle", 0.4f}, {"stanby", 0.15f}, {"jump", 0.12f}, {"bounce", 0.05f}, {"die", 0.45f}};
constexpr int FACE_COUNT = static_cast<int>(sizeof(FACES) / sizeof(FACES[0]));

// Zero-padded to two digits, so 7 gives "frog_07". The same string names the object and selects
// the skin in the skeleton.
std::string SkinName(int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "frog_%02d", index);
    return name;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "contactsheet: error: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    // Arguments are read in pairs. An unknown key is skipped with its value, and a last key
    // without a value is never read, so a bare "--out" at the end leads to the usage line.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--assets") {
            assets = argv[i + 1];
        } else if (key == "--out") {
            out = argv[i + 1];
        }
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: contactsheet --assets DIR --out FILE.png\n");
        return 2;
    }
    // Set before the archives are opened, so that what the engine logs while loading them also
    // reaches standard error.
    engine::SetLogSink([](engine::LogLevel level, const std::string& line) {
        std::fprintf(stderr, "contactsheet: %s: %s\n",
                     level == engine::LogLevel::Error ? "error" : "warning", line.c_str());
    });

    engine::SpriteLibrary sprites;
    if (!sprites.Open(assets + "/respack/images")) return Fail("no image archive in " + assets);
    auto animArchive = engine::Archive::Open(assets + "/respack/anim");
    if (!animArchive) return Fail("no animation archive in " + assets);
    auto& library = engine::AnimationLibrary::Global();
    library.LoadArchive(*animArchive);
    if (!library.FindSkeleton("frog") || !library.FindController("frog")) {
        return Fail("the animation archive has no frog skeleton or controller");
    }

    // With these constants the picture is 2 * (56 + 5 * 160) + 40 = 1752 pixels wide and 14 * 160
    // + 2 * 20 = 2280 tall.
    const glm::ivec2 size(static_cast<int>(2 * (LABEL + FACE_COUNT * CELL) + GAP),
                          static_cast<int>(ROWS * CELL + 2 * TOP));
    auto canvas = contactsheet::FigureCanvas::Create(size, sprites);
    if (!canvas) return Fail("the offscreen picture cannot be made");
    canvas->Clear({0.106f, 0.125f, 0.314f, 1.0f});

    // Gives the centre of a cell, counting rows down from the top although y grows upwards. Skin
    // 15, face 2 is block 1, row 1: left is 896 + 56 = 952, so x is 952 + 2.5 * 160 = 1352, and y
    // is 2280 - 20 - 160 - 80 = 2020.
    auto cellOrigin = [&](int skin, int face) {
        const int block = skin / ROWS, row = skin % ROWS;
        const float left = block * (LABEL + FACE_COUNT * CELL + GAP) + LABEL;
        const float top = size.y - TOP - row * CELL;
        return glm::vec2(left + (face + 0.5f) * CELL, top - CELL * 0.5f);
    };
    // Panels and numbers are queued before any frog, so the frogs are drawn over them.
    for (int skin = 0; skin < SKIN_COUNT; ++skin) {
        const glm::vec2 first = cellOrigin(skin, 0);
        // The panel also covers the label column. Its insets leave 6 pixels between two rows.
        const glm::vec2 min(first.x - CELL * 0.5f - LABEL + 6.0f, first.y - CELL * 0.5f + 3.0f);
        const glm::vec2 max(first.x + (FACE_COUNT - 0.5f) * CELL - 6.0f,
                            first.y + CELL * 0.5f - 3.0f);
        const glm::vec4 panel = skin >= SPECIAL_SKIN_IDX ? glm::vec4(0.36f, 0.3f, 0.62f, 1.0f)
                                : skin % 2               ? glm::vec4(0.14f, 0.16f, 0.38f, 1.0f)
                                                         : glm::vec4(0.17f, 0.19f, 0.43f, 1.0f);
        canvas->DrawRect(min, max, panel);
        canvas->DrawNumber(skin, 2, glm::vec2(min.x + 10.0f, first.y - 14.0f), 28.0f,
                           glm::vec4(1.0f, 0.96f, 0.8f, 1.0f));
    }

    engine::Runtime runtime;
    runtime.CreateScene("ContactSheet");
    engine::AnimationModule animation;
    runtime.AddModule(animation);
    // Each face gets new frogs, so no pose or animator state carries over from the face before.
    // All skins advance together, and one run of frames serves the whole column.
    for (int face = 0; face < FACE_COUNT; ++face) {
        std::vector<engine::GameObject*> frogs;
        std::vector<engine::SkeletonRenderer*> renderers;
        for (int skin = 0; skin < SKIN_COUNT; ++skin) {
            engine::GameObject* frog = engine::GameObject::Create(SkinName(skin));
            auto* renderer = frog->AddComponent<engine::SkeletonRenderer>();
            renderer->skeleton.name = "frog";
            renderer->initialSkin = SkinName(skin);
            auto* animator = frog->AddComponent<engine::Animator>();
            animator->controller.name = "frog";
            animator->SetTrigger(FACES[face].trigger);
            frogs.push_back(frog);
            renderers.push_back(renderer);
        }
        // Time moves in whole frames, so a face is shown at the first frame that reaches its time:
        // 0.12 seconds takes 8 frames, about 0.133 seconds.
        for (float t = 0.0f; t < FACES[face].seconds; t += FRAME)
            runtime.Frame(FRAME);
        // DrawFigure takes the pose as it stands, so this comes after the last frame and before
        // the frogs are destroyed.
        for (int skin = 0; skin < SKIN_COUNT; ++skin)
            canvas->DrawFigure(*renderers[skin], cellOrigin(skin, face), PIXELS_PER_UNIT);
        for (auto* frog : frogs)
            runtime.Destroy(frog);
        runtime.Frame(FRAME);
    }
    // The calls above only queue drawing; the pixels are made inside Save.
    if (!canvas->Save(out)) return Fail("the contact sheet could not be written to " + out);
    std::printf("contactsheet: %d skins x %d faces written to %s\n", SKIN_COUNT, FACE_COUNT,
                out.c_str());
    return 0;
}
