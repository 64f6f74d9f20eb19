// Drawing a stage-like scene (300 sprites, 10 meshes, 2 trails, about 200 particles, one blur)
// each frame: with the offscreen backend (the CPU does all the pixels), with the null backend
// (our part alone: gathering, sorting, building the list), and the same frame's triangles
// drawn straight through SDL for comparison. Also how well draws batch.

#include <cstdio>
#include <memory>
#include <vector>

#include <SDL.h>

#include "bench/common/Measure.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Render.h"
#include "tests/engine/render/StageScene.h"

namespace {

// Each frame advances the scene by this fixed time however long it took to draw, so a slow run
// under valgrind simulates the same motion as a native one.
constexpr float FRAME = 1.0f / 60.0f;
// Half the game's 1080 x 1920: the software renderer fills every pixel on the CPU.
const glm::ivec2 OUTPUT{540, 960};

// One runtime with the stage in it, drawing to the backend it is given. The module is built on a
// reference to the backend, so it is declared after it and destroyed before it.
struct Scene {
    engine::Runtime runtime;
    std::unique_ptr<engine::RenderBackend> backend;
    std::unique_ptr<engine::RenderModule> module;
    rendertest::StageScene stage;
    int frame = 0;

    // Seeding before the stage is built gives each Scene the same random sequence, so the
    // offscreen and null runs start from like work.
    explicit Scene(std::unique_ptr<engine::RenderBackend> output) : backend(std::move(output)) {
        engine::Random::Seed(1);
        runtime.CreateScene("bench");
        module = std::make_unique<engine::RenderModule>(*backend);
        runtime.AddModule(*module);
        stage = rendertest::BuildStageScene(*module);
        Run(90);  // particles and trails at their steady state
    }
    // The frame number carries on between calls: the constructor's 90 frames use 0 to 89, and the
    // next Run(1) steps the stage with 90.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            stage.Step(frame++);
            runtime.Frame(FRAME);
        }
    }
};

// The last frame's triangles, straight through SDL's software renderer: textures made once,
// then a clear and one SDL_RenderGeometry per batch each frame.
class RawSdl {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive this object and stay
    // unchanged: no frame of the scene it came from may run in between.
    explicit RawSdl(const engine::DrawList& list) : list_(list) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, OUTPUT.x, OUTPUT.y, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // Every command gets an entry, null when it has no texture, so that textures_[i] belongs
        // to command i. Commands that share a source each get a copy of their own, which lets each
        // copy carry its own blend mode.
        for (const engine::DrawCommand& command : list_.Commands()) {
            SDL_Texture* texture = nullptr;
            if (command.texture) {
                const engine::Texture& source = *command.texture;
                std::vector<std::uint8_t> argb(source.Pixels().size());
                // Converting here to the surface's pixel format keeps that cost out of the
                // measured frames. A row is width * 4 bytes, so 64 pixels take 256.
                SDL_ConvertPixels(source.Width(), source.Height(), SDL_PIXELFORMAT_RGBA32,
                                  source.Pixels().data(), source.Width() * 4,
                                  SDL_PIXELFORMAT_ARGB8888, argb.data(), source.Width() * 4);
                texture =
                    SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      source.Width(), source.Height());
                SDL_UpdateTexture(texture, nullptr, argb.data(), source.Width() * 4);
                SDL_SetTextureBlendMode(texture, command.key.blend == engine::BlendMode::Additive
                                                     ? SDL_BLENDMODE_ADD
                                                     : SDL_BLENDMODE_BLEND);
            }
            textures_.push_back(texture);
        }
    }
    ~RawSdl() {
        for (SDL_Texture* texture : textures_)
            if (texture) SDL_DestroyTexture(texture);
        // The textures belong to the renderer and the renderer draws into the surface, so they go
        // in that order.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void Frame() {
        // The engine's vertices are handed over without conversion, which holds only while their
        // layout matches SDL_Vertex byte for byte.
        const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list_.Vertices().data());
        for (std::size_t i = 0; i < list_.Commands().size(); ++i) {
            const engine::DrawCommand& command = list_.Commands()[i];
            // Commands that are neither a clear nor triangles are passed over, which is why the
            // comparison uses a frame without blur.
            if (command.type == engine::DrawCommand::Type::Clear) {
                SDL_SetRenderDrawColor(renderer_, 102, 153, 230, 255);
                SDL_RenderClear(renderer_);
            } else if (command.type == engine::DrawCommand::Type::Triangles) {
                // SDL takes the blend mode from the texture if there is one and from the
                // renderer's draw state otherwise, so only untextured batches set it here.
                if (!textures_[i]) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                // Indices count from the batch's own first vertex: with firstVertex 400, index 2
                // reads vertex 402.
                SDL_RenderGeometry(renderer_, textures_[i], vertices + command.firstVertex,
                                   command.vertexCount, list_.Indices().data() + command.firstIndex,
                                   command.indexCount);
            }
        }
        // SDL may queue draws, so the flush makes the pixels get filled within this call and not
        // after the timing.
        SDL_RenderFlush(renderer_);
    }

private:
    const engine::DrawList& list_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace

int main() {
    engine::SetLogLevel(engine::LogLevel::Warning);
    const bool slow = bench::UnderValgrind();
    // Instruction counts need few repetitions and valgrind runs slowly, so 10 frames do there;
    // wall-clock times are averaged over 300.
    const int frames = slow ? 10 : 300;

    // The whole frame on the offscreen backend, blur included.
    Scene offscreen(engine::OffscreenBackend::Create(OUTPUT));
    double frameSeconds = 0;
    std::uint64_t allocations = 0;
    long drawCalls = 0, runs = 0;
    {
        bench::Phase phase("render_frame", frames);
        const auto before = bench::AllocationCount();
        // Frames are run one at a time so that the statistics can be added up after each.
        for (int i = 0; i < frames; ++i) {
            offscreen.Run(1);
            drawCalls += offscreen.module->Stats().drawCalls;
            runs += offscreen.module->Stats().runs;
        }
        // Read before the phase ends, since its destructor builds strings that could allocate. The
        // time too has to be taken while the phase exists.
        allocations = bench::AllocationCount() - before;
        frameSeconds = phase.SecondsPerRepetition();
    }
    const engine::RenderStats stats = offscreen.module->Stats();
    std::printf(
        "work: %dx%d pixels, %d renderers drawn (%d sprites, %d meshes, %d trails, %d particle "
        "systems), %d particles, %d vertices, %d batches, %d runs, %d draw calls, %d blur "
        "passes, %d frames\n",
        OUTPUT.x, OUTPUT.y, stats.renderersDrawn, rendertest::StageScene::SPRITES,
        rendertest::StageScene::MESHES, rendertest::StageScene::TRAILS,
        rendertest::StageScene::PARTICLE_SYSTEMS, stats.particles, stats.vertices, stats.batches,
        stats.runs, stats.drawCalls, offscreen.backend->Stats().blurPasses, frames);
    // Divides by the summed runs, not by the batches in the statistics: 1200 calls over 1000 runs
    // give 1.2. With no runs the figure is 0.
    bench::Figure("render_draw_calls_over_batches", runs ? double(drawCalls) / double(runs) : 0,
                  "x");
    bench::Figure("render_allocs_per_frame", double(allocations) / frames, "count");
    if (!slow) bench::Figure("render_frame_offscreen_us", frameSeconds * 1e6, "us");

    // The same without the blur, against raw SDL drawing the same triangles.
    offscreen.stage.blur->SetEnabled(false);
    // One unmeasured frame after switching the blur off, so that whatever the change itself costs
    // falls outside the phase.
    offscreen.Run(1);
    {
        bench::Phase phase("render_frame_noblur", frames);
        offscreen.Run(frames);
        // Printed inside the phase because it needs the phase's clock. Under valgrind it is
        // skipped, so printing adds nothing to the instruction count.
        if (!slow)
            bench::Figure("render_frame_noblur_us", phase.SecondsPerRepetition() * 1e6, "us");
    }
    {
        // The list is the last frame drawn without blur, and the offscreen scene does not run
        // again while raw refers to it.
        RawSdl raw(offscreen.module->LastFrame());
        // Texture set-up and a first frame happen before the phase, leaving only repeated drawing
        // in the count.
        raw.Frame();
        bench::Phase phase("raw_sdl_frame", frames);
        for (int i = 0; i < frames; ++i)
            raw.Frame();
        if (!slow) bench::Figure("raw_sdl_frame_us", phase.SecondsPerRepetition() * 1e6, "us");
    }
    // Both phases use the same number of repetitions, so this compares one engine frame with one
    // raw SDL frame.
    bench::Ratio("render_frame_ratio_vs_raw_sdl", "render_frame_noblur", "raw_sdl_frame");

    // Our part alone: the null backend draws no pixels.
    Scene null(std::make_unique<engine::NullBackend>(OUTPUT));
    {
        const auto before = bench::AllocationCount();
        bench::Phase phase("render_frame_null", frames);
        // The scene's constructor has already run its 90 settling frames, so these start from a
        // warmed-up stage.
        null.Run(frames);
        if (!slow) bench::Figure("render_frame_null_us", phase.SecondsPerRepetition() * 1e6, "us");
        bench::Figure("render_null_allocs_per_frame",
                      double(bench::AllocationCount() - before) / frames, "count");
    }
    return 0;
}
