/*
 * Collects launchers in onCreate, configures them in onStart and flags the current one each frame.
 * A destroyed launcher stays in WeaponLists as an empty Ref that the loops skip, so the others
 * keep their index.
 */
#include "platform/weapons/WeaponController.h"

#include "platform/core/Engine.h"

namespace rw {

namespace {
// This object first, then its active children depth first: the engine's search order.
void gather(const SceneObject& o, std::vector<Ref<WeaponLauncher>>& out) {
  for (auto* l : o.getComponents<WeaponLauncher>()) out.emplace_back(l);
  // An inactive child is left out with its whole subtree, and activating it later does not add it,
  // since only onCreate gathers.
  for (Transform* child : o.transform().children())
    if (child->object().activeSelf()) gather(child->object(), out);
}
}  // namespace

void WeaponController::onCreate() {
  WeaponLists.clear();
  gather(object(), WeaponLists);
}

void WeaponController::onStart() {
  for (auto& l : WeaponLists) {
    if (!l) continue;
    l->TargetTag = TargetTag;
    l->ShowCrosshair = ShowCrosshair;
  }
}

void WeaponController::onFrame() {
  // A CurrentWeapon outside the list matches no index, so every launcher goes inactive.
  for (int32_t i = 0; i < count(); ++i)
    if (auto* l = WeaponLists[static_cast<size_t>(i)].get()) l->OnActive = (i == CurrentWeapon);
}

WeaponLauncher* WeaponController::launcher(int32_t index) const {
  if (index < 0 || index >= count()) return nullptr;
  return WeaponLists[static_cast<size_t>(index)].get();
}

void WeaponController::LaunchWeapon(int32_t index) {
  CurrentWeapon = index;
  if (auto* l = launcher(index)) l->Shoot();
}

void WeaponController::LaunchWeapon() {
  if (auto* l = launcher(CurrentWeapon)) l->Shoot();
}

}  // namespace rw
