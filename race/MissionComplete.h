// MissionComplete: the finish gate. With enough rings passed it unlocks the next
// level, slows the craft to a halt and flies the main camera to the viewpoint
// CamPos1; with too few rings the race is lost and the gate stays armed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class Camera;
class JetSkiControls;

class MissionComplete : public Behaviour {
 public:
  bool MissionCompleteCheck = false;  // the finish sequence is running
  bool isCamPos = false;
  Ref<Camera> Maincamera;
  Ref<Transform> CamPos1;

  void onStart() override;
  void onFrame() override;
  void onTriggerBegin(Collider& other) override;

  static constexpr float kFinishSpeed = 8.f;  // speed given to the craft at the gate
  static constexpr float kSlowDown = -2.f;    // units per second, per second

 private:
  JetSkiControls* boat() const;
  void flyCamera(float dt);
};

}  // namespace rw
