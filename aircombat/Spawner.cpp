#include "aircombat/Spawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

namespace rw {

void Spawner::onStart() {
  if (auto* r = object().getComponent<MeshRenderer>()) r->setEnabled(false);
}

void Spawner::onFrame() {
  // The template's tag is known before any copy exists, so objects placed by hand count
  // from the first frame.
  std::vector<SceneObject*> live;
  if (Objectman) engine().findAllWithTag(Objectman->tag(), live);
  timeSpawn += 1;
  if (!(enemyCount > static_cast<float>(live.size()))) return;
  int32_t interval = timeSpawnMax > 0 ? timeSpawnMax : 10;
  if (timeSpawn < static_cast<float>(interval) || !Objectman) return;
  float x = static_cast<float>(Random::range(-radian, radian));
  float z = static_cast<float>(Random::range(-radian, radian));
  SceneObject* copy =
      engine().instantiate(*Objectman, transform().position() + Vec3{x, 20, z}, Quat::identity());
  if (copy) {
    float s = static_cast<float>(Random::range(5, 20));
    float w = copy->transform().localScale().x;
    copy->transform().setLocalScale({s, w, w});
  }
  timeSpawn = 0;
}

}  // namespace rw
