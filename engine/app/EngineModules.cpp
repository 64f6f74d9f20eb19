#include "engine/app/EngineModules.h"

#include <filesystem>
#include <system_error>

#include "engine/anim/Anim.h"
#include "engine/app/DebugBox.h"
#include "engine/assets/Archive.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/I18n.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Render.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Archive paths under the assets folder.
constexpr const char* IMAGES_ARCHIVE = "respack/images";
constexpr const char* MATERIALS_ARCHIVE = "respack/materials";
constexpr const char* SOUNDS_ARCHIVE = "respack/sounds";
constexpr const char* ANIM_ARCHIVE = "respack/anim";
constexpr const char* DATA_ARCHIVE = "respack/data";
constexpr const char* LOCALIZATION_ENTRY = "localization";

// An archive the run can do without: absent is one line saying what goes missing, present but
// broken is the archive's own error line. Null either way.
std::shared_ptr<const Archive> OpenOptional(const std::string& assetsFolder, const char* name,
                                            const char* withoutIt) {
    const std::string path = assetsFolder + "/" + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        LogInfo("no archive %s: %s", path.c_str(), withoutIt);
        return nullptr;
    }
    return Archive::Open(path);
}

}  // namespace

void EngineModules::RegisterComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimComponents(registry);
    RegisterTerrainComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiComponents(registry);
    RegisterI18nComponents(registry);
    RegisterAppComponents(registry);
}

std::unique_ptr<EngineModules> EngineModules::Create(Runtime& runtime, const Setup& setup) {
    RegisterComponents(ComponentRegistry::Global());
    std::unique_ptr<RenderBackend> backend;
    OffscreenBackend* offscreen = nullptr;
    if (setup.renderer) {
        backend = std::make_unique<SdlBackend>(setup.renderer);
    } else if (setup.offscreen) {
        std::unique_ptr<OffscreenBackend> image = OffscreenBackend::Create(setup.screenSize);
        if (!image) return nullptr;  // logged
        offscreen = image.get();
        backend = std::move(image);
    } else {
        backend = std::make_unique<NullBackend>(setup.screenSize);
    }
    auto modules = std::make_unique<EngineModules>(Key{}, runtime, std::move(backend), offscreen,
                                                   setup.renderer == nullptr);
    modules->OpenArchives(setup.assetsFolder);
    return modules;
}

EngineModules::EngineModules(Key, Runtime& runtime, std::unique_ptr<RenderBackend> backend,
                             OffscreenBackend* offscreen, bool headless)
    : runtime_(runtime), backend_(std::move(backend)), offscreen_(offscreen) {
    physics_ = std::make_unique<Physics2D>();
    animation_ = std::make_unique<AnimationModule>();
    // Headless runs never touch a sound device: every sound is recorded instead.
    audio_ = headless ? std::make_unique<AudioModule>(std::make_unique<NullAudioBackend>(false))
                      : AudioModule::CreateDefault();
    audio_->MakeCurrent();
    render_ = std::make_unique<RenderModule>(*backend_);
    interface_ = std::make_unique<UiOverlay>(*render_);

    // The frame calls modules in the order added: the physics step, animators before the
    // particles, and drawing last.
    runtime_.AddModule(*physics_);
    runtime_.AddModule(*animation_);
    runtime_.AddModule(*audio_);
    runtime_.AddModule(*render_);
}

EngineModules::~EngineModules() {
    runtime_.RemoveModule(*render_);
    runtime_.RemoveModule(*audio_);
    runtime_.RemoveModule(*animation_);
    runtime_.RemoveModule(*physics_);
    // Members go in reverse: the interface leaves the render module before it goes, and the
    // backend outlives the module that draws with it.
}

void EngineModules::OpenArchives(const std::string& assetsFolder) {
    images_ = OpenOptional(assetsFolder, IMAGES_ARCHIVE, "sprites are drawn as placeholders");
    render_->Sprites().SetArchive(images_);
    render_->Materials().SetArchive(
        OpenOptional(assetsFolder, MATERIALS_ARCHIVE, "materials are plain white"));

    audio_->AddClipArchive(OpenOptional(assetsFolder, SOUNDS_ARCHIVE, "no sound plays"));

    if (auto anim = OpenOptional(assetsFolder, ANIM_ARCHIVE, "nothing is animated")) {
        AnimationLibrary::Global().LoadArchive(*anim);
    }

    if (auto data = OpenOptional(assetsFolder, DATA_ARCHIVE, "texts stay untranslated")) {
        if (data->Has(LOCALIZATION_ENTRY)) {
            Localization::LoadTable(*data, LOCALIZATION_ENTRY);
        } else {
            LogInfo("archive %s has no %s table: texts stay untranslated", data->Path().c_str(),
                    LOCALIZATION_ENTRY);
        }
    }
}

bool EngineModules::SaveScreenshot(const std::string& path) {
    const DrawList& frame = render_->LastFrame();
    if (frame.OutputSize().x <= 0 || frame.OutputSize().y <= 0) {
        LogError("screenshot not saved to %s: no frame was drawn", path.c_str());
        return false;
    }
    if (offscreen_) return offscreen_->SaveScreenshot(path);
    // A window's picture cannot be read back once shown: the latest frame is drawn again.
    std::unique_ptr<OffscreenBackend> image = OffscreenBackend::Create(frame.OutputSize());
    if (!image) return false;  // logged
    image->Execute(frame);
    image->Present();
    return image->SaveScreenshot(path);
}

}  // namespace engine
