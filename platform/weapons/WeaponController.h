// WeaponController: the weapons of one aircraft. It gathers the launchers on its object
// and active descendants when created, hands them its target tags and crosshair switch
// at start, and marks the current one active every frame. Shots are requested through
// `LaunchWeapon`; the launchers pace them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/weapons/WeaponLauncher.h"

namespace rw {

class WeaponController : public Behaviour {
 public:
  std::vector<std::string> TargetTag;
  std::vector<Ref<WeaponLauncher>> WeaponLists;
  int32_t CurrentWeapon = 0;
  bool ShowCrosshair = false;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  // Selects `index` (even out of range) and asks that launcher to shoot.
  void LaunchWeapon(int32_t index);
  // Asks the current launcher to shoot.
  void LaunchWeapon();
  // The launcher at `index`, or null when there is none (negative, too large, destroyed).
  WeaponLauncher* launcher(int32_t index) const;
  int32_t count() const { return static_cast<int32_t>(WeaponLists.size()); }
};

}  // namespace rw
