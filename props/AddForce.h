// AddForce: gives a physics prop its first push and spin when it starts, with fixed
// vectors or with random ones drawn within ±the vectors per axis (x, then y, then z).
// The drawn vectors are kept in the fields. Both act as continuous force and torque
// over the first physics step, so their effect scales with the step and the mass.
//
// Depends on: core (random numbers), physics.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rw {

class AddForce : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  Vec3 Force{};  // newtons, world space; with RandomForce the per-axis bound
  bool RandomForce = false;
  Vec3 TurqueForce{};  // newton-metres, world space; with RandomTurque the per-axis bound
  bool RandomTurque = false;

  void onStart() override;
};

}  // namespace rw
