// Indicator: the player's crosshair and target markers. A crosshair at the screen centre
// (its picture and offset depend on whether the cockpit camera is live) and, over every
// tagged target ahead of the aircraft and within sight, that tag's marker picture.
// It also gathers the aircraft's cockpit cameras at creation for the flight view.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace rw {

class FlightSystem;

enum class NavMode : int32_t { Third = 0, Cockpit = 1, None = 2 };

class Indicator : public Behaviour {
 public:
  std::vector<std::string> TargetTag;  // entry i is marked with NavTexture entry i
  std::vector<std::shared_ptr<Texture>> NavTexture;
  std::shared_ptr<Texture> Crosshair;     // third-person view
  std::shared_ptr<Texture> Crosshair_in;  // cockpit view
  Vec2 CrosshairOffset{};                 // pixels, x right, y down
  Vec2 CrosshairOffset_in{};
  float DistanceSee = 800;
  float Alpha = 0.7f;
  std::vector<Ref<Camera>> CockpitCamera;
  int32_t PrimaryCameraIndex = 0;
  bool Show = true;
  NavMode Mode = NavMode::Third;
  Ref<FlightSystem> flight;
  Ref<Camera> CurrentCamera;

  void onCreate() override;
  void onFrame() override;
  void onGui() override;

  void DrawNavEnemy();
  void DrawTargetLockon(Transform& aimtarget, int32_t type);

 private:
  // Tags already reported as lacking a marker picture, so the GUI passes do not flood the log.
  std::set<int32_t> reportedMissing_;
};

}  // namespace rw
