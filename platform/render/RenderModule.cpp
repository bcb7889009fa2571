/*
 * Describes the render components to the type registry, each with Component as its base and the
 * fields listed in its lambda, then names the asset kinds. The core types are registered before
 * them. Assets such as Texture and Mesh get just a kind name here, keyed by their C++ type.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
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
  // The modules this one builds on come first.
  registerCoreTypes();

  RW_REGISTER_TYPE(Animation, Component, [](TypeBuilder<Animation>& t) {
    t.field(RW_MEMBER(clips)).field(RW_MEMBER(playOnStart));
  });
  RW_REGISTER_TYPE(Camera, Component, [](TypeBuilder<Camera>& t) {
    t.field(RW_MEMBER(fieldOfView))
        .field(RW_MEMBER(nearClip))
        .field(RW_MEMBER(farClip))
        .field(RW_MEMBER(background))
        .field(RW_MEMBER(depth))
        .field(RW_MEMBER(viewport));
  });
  RW_REGISTER_TYPE(Light, Component, [](TypeBuilder<Light>& t) {
    t.field(RW_MEMBER(color)).field(RW_MEMBER(intensity)).field(RW_MEMBER(ambient));
  });
  RW_REGISTER_TYPE(LineDrawer, Component, [](TypeBuilder<LineDrawer>& t) {
    t.field(RW_MEMBER(positions))
        .field(RW_MEMBER(useWorldSpace))
        .field(RW_MEMBER(startWidth))
        .field(RW_MEMBER(endWidth))
        .field(RW_MEMBER(startColor))
        .field(RW_MEMBER(endColor));
  });
  // instance_ is not listed: material() makes it at run time and also puts it in sharedMaterial.
  RW_REGISTER_TYPE(MeshRenderer, Component, [](TypeBuilder<MeshRenderer>& t) {
    t.field(RW_MEMBER(mesh)).field(RW_MEMBER(sharedMaterial)).field(RW_MEMBER(castShadows));
  });
  // The points gathered by advance() are run state and are not listed. The bounds given start
  // spacing above zero and maxPoints at 1, while 0 is within range for lifetime, startRadius and
  // spread.
  RW_REGISTER_TYPE(WakeSource, Component, [](TypeBuilder<WakeSource>& t) {
    t.field(RW_MEMBER(spacing), FieldBounds{0.01, 100})
        .field(RW_MEMBER(lifetime), FieldBounds{0, 60})
        .field(RW_MEMBER(maxPoints), FieldBounds{1, 1024})
        .field(RW_MEMBER(startRadius), FieldBounds{0, 100})
        .field(RW_MEMBER(spread), FieldBounds{0, 100});
  });
  // The key is the exact class, so a class derived from one of these would have a different key.
  AssetLibrary::setKindName(std::type_index(typeid(Texture)), "texture");
  AssetLibrary::setKindName(std::type_index(typeid(Sprite)), "sprite");
  AssetLibrary::setKindName(std::type_index(typeid(Material)), "material");
  AssetLibrary::setKindName(std::type_index(typeid(Mesh)), "mesh");
  AssetLibrary::setKindName(std::type_index(typeid(AnimationClip)), "animation clip");
}

}  // namespace rw
