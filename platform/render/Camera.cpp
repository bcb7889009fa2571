/*
 * Finds the camera in use and converts between world and screen points. The projections go through
 * view(), which packs the transform, lens and viewport afresh on each call, so they follow the
 * camera's present state. drawOffset is left out there and enters only drawPosition().
 */
#include "platform/render/Camera.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace rw {

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  for (SceneObject* o : Engine::current().findAllWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

Camera* Camera::current() {
  if (auto* r = RenderSystem::current())
    if (Camera* c = r->renderingCamera()) return c;
  return main();
}

Vec2 Camera::screenSize() const { return engine().app().screenSize(); }

CameraView Camera::view() const {
  const Vec2 screen = screenSize();
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClip;
  v.farClip = farClip;
  // The viewport's shares become pixels: on a 1920 by 1080 screen, {0.5, 0, 0.5, 1} gives {960, 0,
  // 960, 1080}.
  v.pixelRect = {viewport.x * screen.x, viewport.y * screen.y, viewport.width * screen.x,
                 viewport.height * screen.y};
  return v;
}

Vec3 Camera::drawPosition() const { return transform().position() + drawOffset; }

float Camera::aspect() const { return view().aspect(); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return view().worldToScreen(world); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return view().screenToWorld(screen); }

Ray Camera::screenPointToRay(Vec2 screen) const {
  Ray r;
  view().screenRay(screen, r.origin, r.direction);
  return r;
}

}  // namespace rw
