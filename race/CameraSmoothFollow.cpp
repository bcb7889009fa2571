/*
 * Each physics step moves the camera part of the way to its place near the target, then aims it
 * from where it now stands, so the move comes before the turn.
 */
#include "race/CameraSmoothFollow.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

void CameraSmoothFollow::onPhysicsStep() {
  Transform* t = target.get();
  if (!t) {
    if (!warnedNoTarget_) logWarning("CameraSmoothFollow on " + object().path() + " has no target");
    warnedNoTarget_ = true;
    return;
  }
  const float dt = engine().deltaTime();
  Transform& cam = transform();
  const Vec3 wanted = t->transformPoint({0, height, followBehind ? -distance : distance});
  // With damping 5, a 0.02 s step covers a tenth of the gap.
  cam.setPosition(Vec3::lerp(cam.position(), wanted, dt * damping));
  if (smoothRotation) {
    const Quat look = Quat::lookRotation(t->position() - cam.position(), t->up());
    cam.setRotation(Quat::slerp(cam.rotation(), look, dt * rotationDamping));
  } else {
    cam.lookAt(t->position(), t->up());
  }
}

}  // namespace rw
