/*
 * Keeps a list of cameras and moves its own object behind the target. Switching turns a camera and
 * its listener on or off together, while the frame update restores the chase camera if none is
 * enabled.
 */
#include "aircombat/FlightView.h"

#include "aircombat/PlayerManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace rw {

void FlightView::onCreate() { AddCamera(&object()); }

void FlightView::onStart() {
  if (Target) return;
  if (auto* player = engine().findComponent<PlayerManager>()) Target = &player->object();
}

void FlightView::AddCamera(SceneObject* cam) { Cameras.emplace_back(cam); }

void FlightView::setLive(SceneObject& cam, bool live) {
  if (auto* c = cam.getComponent<Camera>()) c->setEnabled(live);
  if (auto* l = cam.getComponent<AudioListener>()) l->setEnabled(live);
}

void FlightView::SwitchCameras() {
  indexCamera += 1;
  if (indexCamera >= static_cast<int32_t>(Cameras.size())) indexCamera = 0;
  // Everything goes off first, so two cameras or listeners are not left on together; null entries
  // are skipped.
  for (auto& cam : Cameras)
    if (cam) setLive(*cam, false);
  if (indexCamera < static_cast<int32_t>(Cameras.size()))
    if (auto& cam = Cameras[static_cast<size_t>(indexCamera)]) setLive(*cam, true);
}

void FlightView::onFrame() {
  for (auto& cam : Cameras) {
    if (!cam) continue;
    if (auto* c = cam->getComponent<Camera>(); c && c->enabled()) return;
  }
  // Reached when no listed camera is enabled, for instance after the live one has gone.
  setLive(object(), true);
}

void FlightView::onPhysicsStep() {
  if (!Target) return;
  float fdt = engine().time().fixedDeltaTime;
  Transform& target = Target->transform();
  Transform& self = transform();
  Vec3 look = target.position() + target.forward() * Offset.x - self.position();
  if (look.length() > 0) self.setRotation(Quat::lookRotation(look, Vec3::up()));
  // With the default Offset, the goal lies 10 units behind the target and 0.5 * 10 = 5 above it.
  Vec3 desired = -target.forward() + target.up() * Offset.y;
  positionTargetUp = Vec3::lerp(positionTargetUp, desired, fdt * TurnSpeedMult);
  Vec3 goal = target.position() + positionTargetUp * Offset.z;
  float distance = Vec3::distance(self.position(), goal);
  // The blend grows with distance: 20 units away at a 0.02 step gives 0.02 * 20 * 0.5 = 0.2, a
  // move of 4 units.
  self.setPosition(Vec3::lerp(self.position(), goal, fdt * (distance * FollowSpeedMult)));
}

}  // namespace rw
