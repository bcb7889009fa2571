// Spawner: a simple spawner that places copies of one template 20 units above itself,
// counting frames rather than seconds, and gives each copy a random width. Its four
// settings are designer fields so a scene can put it to work; with the defaults (no
// template, cap 0) it never spawns.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace rw {

class Spawner : public Behaviour {
 public:
  std::shared_ptr<Template> Objectman;
  float timeSpawn = 0;       // frames since the last spawn
  int32_t timeSpawnMax = 0;  // frames between spawns; 0 or less means 10
  float enemyCount = 0;
  int32_t radian = 0;

  void onStart() override;
  void onFrame() override;
};

}  // namespace rw
