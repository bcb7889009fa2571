// FlightBot: flies the player's aircraft with the hand a desktop player has. Every frame
// it moves the mouse (the "Mouse X" and "Mouse Y" axes, which roll and pitch the
// aircraft), works the rudder ("Horizontal") and throttle ("Vertical") and holds the fire
// button ("Fire1") while a target sits under the nose. It sees what a player sees: where
// the tagged aircraft are and how they move, aiming ahead of a moving one by the time its
// rounds take to get there. It banks toward the target and pulls, and climbs away when
// the ground comes too near. Used by the scripted runs and as an attract-mode pilot.
//
// It sits on the player's aircraft next to PlayerController (with DesktopControls set)
// and flies only while that controller is active. Disabling it hands the axes back.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class FlightSystem;
class PlayerController;

class FlightBot : public Behaviour {
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  float ShotSpeed = 1000;   // world units per second of the rounds it aims, for the lead
  float FireCone = 4;       // degrees off the nose within which it holds fire
  float FireRange = 900;    // world units
  float FloorHeight = 120;  // below this it climbs, whatever it is chasing
  Ref<SceneObject> Target;  // what it is chasing now (runtime)

  void onFrame() override;
  // Let go of every input it holds once it is switched off or leaves the game.
  void activeStateChanged() override;
  void detaching() override;

  // The point it aims at: the target ahead of where it is by the rounds' flight time.
  Vec3 aimPoint(const SceneObject& target) const;

 private:
  SceneObject* pickTarget() const;
  void fly(FlightSystem& flight, Vec3 aim, bool mayFire);
  void release();
};

}  // namespace rw
