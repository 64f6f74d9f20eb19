#include "engine/anim/AnimatedProperties.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Lives on the animation side: animation knows the renderers, rendering never hears of clips.
void RegisterRenderAnimation() {
    static bool done = false;  // the registry is global; a second call would double every entry
    if (done) return;
    done = true;

    AnimatedProperties::RegisterColor<SpriteRenderer>(
        "color", [](const SpriteRenderer& r) { return r.color; },
        [](SpriteRenderer& r, glm::vec4 value) { r.color = value; });
    AnimatedProperties::RegisterText<SpriteRenderer>(
        "sprite", [](const SpriteRenderer& r) { return r.SpriteName(); },
        [](SpriteRenderer& r, const std::string& name) {
            // Clips write every frame; looking the same name up again would drop the cache.
            if (r.SpriteName() != name) r.SetSprite(name);
        });
    AnimatedProperties::RegisterColor<MeshRenderer>(
        "color", [](const MeshRenderer& r) { return r.color; },
        [](MeshRenderer& r, glm::vec4 value) { r.color = value; });
    // Reads never copy the material; the first write gives the renderer its own copy, so a clip
    // on one ring does not fill every ring sharing the material.
    AnimatedProperties::RegisterFloatFamily<Renderer>(
        "material",
        [](const Renderer& r, const std::string& name) {
            return r.SharedMaterial()->GetFloat(Material::PropertyToID(name));
        },
        [](Renderer& r, const std::string& name, float value) {
            r.GetMaterial().SetFloat(Material::PropertyToID(name), value);
        });
}

}  // namespace engine
