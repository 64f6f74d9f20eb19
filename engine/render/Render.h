#pragma once
// The rendering module's public interface: include this one header.

#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Curves.h"
#include "engine/render/DebugLines.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

class ComponentRegistry;

// Registers Camera, SpriteRenderer, MeshRenderer, TrailRenderer, ParticleSystem and ScreenBlur
// for scene and prefab data.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
