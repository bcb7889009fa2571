/*
 * Eases from the camera's own current pose each late frame, so it stores no state of its own.
 */
#include "race/SmoothFollow.h"

#include "platform/core/Engine.h"

namespace rw {

void SmoothFollow::onLateFrame() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = engine().deltaTime();
  Transform& cam = transform();
  const Vec3 targetPos = t->position();
  const float wantedYaw = t->eulerAngles().y;
  const float wantedHeight = targetPos.y + height;
  // At 0.02 s a frame and a damping of 3, this closes 0.06 of the remaining angle.
  const float yaw = lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float h = lerp(cam.position().y, wantedHeight, heightDamping * dt);
  Vec3 pos = targetPos - (Quat::euler(0, yaw, 0) * Vec3::forward()) * distance;
  pos.y = h;
  cam.setPosition(pos);
  cam.lookAt(targetPos, Vec3::up());
}

}  // namespace rw
