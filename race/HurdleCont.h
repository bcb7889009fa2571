// HurdleCont: a ring of the course. Passing it counts it once in HurdleCont.Temp,
// plays its pass animation, places the next ring at the craft's next ring position,
// and removes this ring half a second later. The ring carries an Animation with the
// clips "RingRise" and "CircleAnimation" and a trigger collider.
#pragma once

#include "platform/core/Behaviour.h"
#include "race/RaceState.h"

namespace rw {

class HurdleCont : public Behaviour, public HurdleContState {
 public:
  bool CheckRings = false;  // not counted yet

  void onCreate() override;
  void onStart() override;
  void onFrame() override {}
  void onTriggerBegin(Collider& other) override;

  // Removes the ring; scheduled by name after the craft passed it.
  void DestroyingFunc();

  static constexpr float kRemoveDelay = 0.5f;  // seconds of game time after a pass

 private:
  void playClip(const char* clip);
};

}  // namespace rw
