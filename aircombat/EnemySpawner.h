// EnemySpawner: keeps the number of live enemies up to a cap, placing a copy of a random
// enemy template near itself every few seconds of game time (so never during a pause).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace rw {

class EnemySpawner : public Behaviour {
 public:
  bool Enabled = true;
  std::vector<std::shared_ptr<Template>> Objectman;
  float timeSpawn = 3;
  int32_t enemyCount = 10;
  int32_t radius = 10;
  std::string Tag = "Enemy";
  std::string Type = "Enemy";
  float timetemp = 0;
  int32_t indexSpawn = 0;

  void onStart() override;
  void onFrame() override;

 private:
  int32_t drawIndex() const;
  // A spawner built without templates says so once instead of failing every frame.
  bool reportedEmpty_ = false;
};

}  // namespace rw
