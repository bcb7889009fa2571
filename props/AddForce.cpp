#include "props/AddForce.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace rw {

namespace {
// Each axis within ±bound; a negative bound gives the same range as its size.
Vec3 drawWithin(Vec3 bound) {
  const float x = Random::range(-bound.x, bound.x);
  const float y = Random::range(-bound.y, bound.y);
  const float z = Random::range(-bound.z, bound.z);
  return {x, y, z};
}
}  // namespace

void AddForce::onStart() {
  auto* body = object().getComponent<RigidBody>();
  if (!body) {
    logWarning("AddForce on " + object().path() + ": no RigidBody, the prop is not pushed");
    return;
  }
  if (RandomForce) Force = drawWithin(Force);
  body->addForce(Force, ForceMode::Force);
  if (RandomTurque) TurqueForce = drawWithin(TurqueForce);
  body->addTorque(TurqueForce, ForceMode::Force);
}

}  // namespace rw
