// ScenarioProbe: a test-only behaviour for scene-file tests and scripted scenarios. It
// carries one designer field of each kind the scene format handles and a few runtime
// counters that the input paths move, so a script can drive it and read back the result.
// Never linked into the game itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace rw::test {

// An asset kind of the tests' own, so asset references are checked without the game's.
class ProbeSound : public Asset {
 public:
  using Asset::Asset;
};

// A registered type that cannot be made, as an engine base type such as a collider is.
class AbstractProbe : public Behaviour {
 public:
  virtual void sense() = 0;
};

class ScenarioProbe : public Behaviour {
 public:
  // Designer fields.
  float speed = 1;
  int32_t count = 0;
  bool armed = true;
  std::string label = "probe";
  Vec3 offset{};
  Quat turn{};
  Color tint = Color::white();
  Ref<SceneObject> target;
  Ref<ScenarioProbe> partner;
  std::vector<Ref<SceneObject>> targets;
  std::vector<int32_t> steps;
  std::shared_ptr<Template> spawn;
  std::shared_ptr<ProbeSound> sound;

  // Runtime counters.
  int32_t spaceDowns = 0;
  int32_t touchesBegan = 0;
  Vec2 lastTouch{};
  Vec3 lastAccel{};
  int32_t pointerDowns = 0;
  int32_t pointerUps = 0;
  int32_t clicks = 0;
  int32_t spawned = 0;
  int32_t starts = 0;

  void onStart() override;
  void onFrame() override;

  void Bump();
  void Add(int32_t n);
  void Rename(const std::string& text);
  void Spawn();
  void OnPointerDown();
  void OnPointerUp();
  void Clicked();

  // A static field, so scripted runs can read and set statics with a known one.
  static int32_t Created;
};

// Registers ScenarioProbe, AbstractProbe, the static field and the probe sound kind.
void registerScenarioProbe();

}  // namespace rw::test
