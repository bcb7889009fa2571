/*
 * Draws the crosshair and target markers from state that the per-frame update settles. Creation
 * collects the cockpit cameras, each frame picks the camera in use and the navigation mode, and
 * the GUI pass reads both. Targets are filtered twice, first against the aircraft's nose and
 * range, then against the camera that projects them.
 */
#include "aircombat/Indicator.h"

#include "aircombat/FlightSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Gui.h"

namespace rw {

namespace {
// Walks depth first, an object's own cameras before its children's, and PrimaryCameraIndex counts
// in that order. An inactive child is skipped with everything below it.
void gatherCameras(const SceneObject& o, std::vector<Ref<Camera>>& out) {
  for (auto* c : o.getComponents<Camera>()) out.emplace_back(c);
  for (Transform* child : o.transform().children())
    if (child->object().activeSelf()) gatherCameras(child->object(), out);
}

Camera* renderingCamera() {
  auto* rs = RenderSystem::current();
  return rs ? rs->renderingCamera() : nullptr;
}

// Integer halves of the screen, as the GUI lays out in whole pixels.
struct Screen {
  int w, h;
};
Screen screen() {
  Vec2 s = Gui::screenSize();
  return {static_cast<int>(s.x), static_cast<int>(s.y)};
}
}  // namespace

void Indicator::onCreate() {
  // A list that is already filled is kept, and its own order then sets the indices.
  if (CockpitCamera.empty()) gatherCameras(object(), CockpitCamera);
  flight = object().getComponent<FlightSystem>();
}

void Indicator::onFrame() {
  if (!CurrentCamera) {
    Camera* main = Camera::main();
    CurrentCamera = main ? main : renderingCamera();
  }
  // Between draws the engine names the camera the player looks through, so a switch to
  // the cockpit is followed in the same frame.
  if (Camera* viewing = renderingCamera(); viewing && viewing != CurrentCamera.get())
    CurrentCamera = viewing;
  // Starting from Third each frame means leaving the cockpit needs no step of its own; only an
  // enabled camera at PrimaryCameraIndex changes it.
  Mode = NavMode::Third;
  for (size_t i = 0; i < CockpitCamera.size(); ++i) {
    Camera* c = CockpitCamera[i].get();
    if (c && c->enabled() && static_cast<int32_t>(i) == PrimaryCameraIndex) Mode = NavMode::Cockpit;
  }
}

void Indicator::onGui() {
  if (!Show) return;
  // This tint also covers the markers, as nothing on the way to them sets another.
  Gui::color = Color(1, 1, 1, Alpha);
  std::shared_ptr<Texture> picture;
  Vec2 offset;
  if (Mode == NavMode::Third) {
    picture = Crosshair;
    offset = CrosshairOffset;
  } else if (Mode == NavMode::Cockpit) {
    picture = Crosshair_in;
    offset = CrosshairOffset_in;
  } else {
    return;
  }
  if (picture) {
    Screen s = screen();
    int tw = picture->width, th = picture->height;
    Gui::drawTexture(Rect(offset.x + static_cast<float>(s.w / 2 - tw / 2),
                          offset.y + static_cast<float>(s.h / 2 - th / 2), static_cast<float>(tw),
                          static_cast<float>(th)),
                     picture);
  }
  DrawNavEnemy();
}

void Indicator::DrawNavEnemy() {
  Vec3 pos = transform().position();
  Vec3 nose = transform().forward();
  std::vector<SceneObject*> found;
  for (size_t i = 0; i < TargetTag.size(); ++i) {
    engine().findAllWithTag(TargetTag[i], found);
    std::vector<Ref<SceneObject>> targets(found.begin(), found.end());
    for (auto& t : targets) {
      if (!t) continue;
      Vec3 to = t->transform().position() - pos;
      float dist = to.length();
      // A target exactly at the aircraft's position gets a zero direction, which avoids dividing
      // by zero and then fails the nose test.
      Vec3 d = dist > 0 ? to * (1.f / dist) : Vec3::zero();
      // A dot product of 0.7 keeps targets within about 45 degrees of the nose.
      if (Vec3::dot(d, nose) < 0.7f) continue;
      if (dist >= DistanceSee) continue;
      DrawTargetLockon(t->transform(), static_cast<int32_t>(i));
    }
  }
}

void Indicator::DrawTargetLockon(Transform& aimtarget, int32_t type) {
  Camera* cam = CurrentCamera.get();
  if (!cam) return;
  Vec3 d = (aimtarget.position() - cam->transform().position()).normalized();
  // The chase view can look elsewhere than the nose, so the camera has its own limit of 60
  // degrees; a point behind it would still project to a position on screen.
  if (Vec3::dot(d, cam->transform().forward()) <= 0.5f) return;
  const std::shared_ptr<Texture>* picture =
      type >= 0 && static_cast<size_t>(type) < NavTexture.size()
          ? &NavTexture[static_cast<size_t>(type)]
          : nullptr;
  if (!picture || !*picture) {
    if (reportedMissing_.insert(type).second)
      logWarning("Indicator on " + object().path() + ": no marker picture for target tag " +
                 std::to_string(type) + "; its targets get no marker");
    return;
  }
  const Texture& p = **picture;
  // The projection is in screen pixels, the GUI in its own (Gui.h).
  const Vec3 projected = cam->worldToScreenPoint(aimtarget.position());
  const float k = Gui::pixelsPerPoint();
  const Vec2 sp{projected.x / k, projected.y / k};
  Screen s = screen();
  // Screen y counts up and GUI y down, hence the flip. With k = 2, a projection at (800, 600), a
  // GUI height of 400 and a 32-pixel picture, the corner lands at (384, 84).
  Gui::drawTexture(Rect(sp.x - static_cast<float>(p.width / 2),
                        (static_cast<float>(s.h) - sp.y) - static_cast<float>(p.height / 2),
                        static_cast<float>(p.width), static_cast<float>(p.height)),
                   *picture);
}

}  // namespace rw
