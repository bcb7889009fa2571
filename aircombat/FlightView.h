// FlightView: the air-combat camera rig. Its own object is the chase camera, which trails
// the player's aircraft on every physics step; `Cameras` lists the camera objects the
// player cycles through (the designer's, then the chase camera, then the aircraft's
// cockpit cameras). At least the chase camera is always live.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rw {

class FlightView : public Behaviour {
 public:
  Ref<SceneObject> Target;
  std::vector<Ref<SceneObject>> Cameras;
  float FollowSpeedMult = 0.5f;
  float TurnSpeedMult = 5;
  int32_t indexCamera = 0;
  Vec3 Offset{10, 0.5f, 10};  // look-ahead, up mix, trailing distance
  Vec3 positionTargetUp{};    // the smoothed trailing direction, not normalised

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void AddCamera(SceneObject* cam);
  void SwitchCameras();

 private:
  static void setLive(SceneObject& cam, bool live);
};

}  // namespace rw
