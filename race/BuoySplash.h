// BuoySplash: a buoy that answers the craft. Ridden into, it throws a splash and rocks
// away from the craft, then rights itself; it does not stop or slow anything (its
// collider is a trigger). Sits on the buoy, above the object its bobbing animation moves.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class WaterSpray;

class BuoySplash : public Behaviour {
 public:
  Ref<WaterSpray> spray;  // found in the scene when not set
  float knock = 28.f;     // degrees the buoy rocks over
  float settle = 2.5f;    // seconds until it has righted itself

  void onStart() override;
  void onLateFrame() override;
  void onTriggerBegin(Collider& other) override;

  // How far over the buoy is `age` seconds after a knock, degrees.
  float rockAt(float age) const;
  int hits() const { return hits_; }

 private:
  Quat rest_ = Quat::identity();
  Vec3 axis_{1, 0, 0};
  float age_ = -1;  // since the last knock; negative when at rest
  int hits_ = 0;
};

}  // namespace rw
