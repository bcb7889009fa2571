#include "platform/render/RenderModule.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/WakeSource.h"

namespace rw {

void registerRenderTypes() {
  RW_REGISTER_TYPE(Animation, Component, [](TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips).field("playOnStart", &Animation::playOnStart);
  });
  RW_REGISTER_TYPE(Camera, Component, [](TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background)
        .field("depth", &Camera::depth)
        .field("viewport", &Camera::viewport);
  });
  RW_REGISTER_TYPE(Light, Component, [](TypeBuilder<Light>& t) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient);
  });
  RW_REGISTER_TYPE(LineDrawer, Component, [](TypeBuilder<LineDrawer>& t) {
    t.field("positions", &LineDrawer::positions)
        .field("useWorldSpace", &LineDrawer::useWorldSpace)
        .field("startWidth", &LineDrawer::startWidth)
        .field("endWidth", &LineDrawer::endWidth)
        .field("startColor", &LineDrawer::startColor)
        .field("endColor", &LineDrawer::endColor);
  });
  RW_REGISTER_TYPE(MeshRenderer, Component, [](TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .field("castShadows", &MeshRenderer::castShadows);
  });
  RW_REGISTER_TYPE(WakeSource, Component, [](TypeBuilder<WakeSource>& t) {
    t.field("spacing", &WakeSource::spacing)
        .field("lifetime", &WakeSource::lifetime)
        .field("maxPoints", &WakeSource::maxPoints)
        .field("startRadius", &WakeSource::startRadius)
        .field("spread", &WakeSource::spread);
  });
  AssetLibrary::setKindName(std::type_index(typeid(Texture)), "texture");
  AssetLibrary::setKindName(std::type_index(typeid(Sprite)), "sprite");
  AssetLibrary::setKindName(std::type_index(typeid(Material)), "material");
  AssetLibrary::setKindName(std::type_index(typeid(Mesh)), "mesh");
  AssetLibrary::setKindName(std::type_index(typeid(AnimationClip)), "animation clip");
}

}  // namespace rw
