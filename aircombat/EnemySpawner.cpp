/*
 * Tops up the tagged population: each frame it counts objects carrying Tag and, below the cap and
 * after the interval, places the template drawn earlier, then draws the next.
 */
#include "aircombat/EnemySpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace rw {

int32_t EnemySpawner::drawIndex() const {
  return Random::range(0, static_cast<int32_t>(Objectman.size()));
}

void EnemySpawner::onStart() {
  indexSpawn = drawIndex();
  timetemp = static_cast<float>(engine().time().time);
}

void EnemySpawner::onFrame() {
  if (!Enabled) return;
  std::vector<SceneObject*> live;
  engine().findAllWithTag(Tag, live);
  if (static_cast<int32_t>(live.size()) >= enemyCount) return;
  float now = static_cast<float>(engine().time().time);
  if (!(now > timetemp + timeSpawn)) return;
  // Restarts on an attempt, not on a death: after a spawn at 10 with interval 3, a gap opening at
  // 30 is filled at once.
  timetemp = now;
  if (indexSpawn < 0 || indexSpawn >= static_cast<int32_t>(Objectman.size()) ||
      !Objectman[static_cast<size_t>(indexSpawn)]) {
    if (!reportedEmpty_)
      logWarning("EnemySpawner on " + object().path() + ": no enemy template to spawn");
    reportedEmpty_ = true;
    // Draws again so that one null slot does not block later attempts.
    indexSpawn = drawIndex();
    return;
  }
  Template& enemy = *Objectman[static_cast<size_t>(indexSpawn)];
  float x = static_cast<float>(Random::range(-radius, radius));
  float z = static_cast<float>(Random::range(-radius, radius));
  // The copy needs Tag to be counted towards the cap.
  if (SceneObject* copy =
          engine().instantiate(enemy, transform().position() + Vec3{x, 0, z}, Quat::identity()))
    copy->setTag(Tag);
  indexSpawn = drawIndex();
}

}  // namespace rw
