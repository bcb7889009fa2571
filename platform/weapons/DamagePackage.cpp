#include "platform/weapons/DamagePackage.h"

#include <vector>

#include "platform/core/Engine.h"

namespace rw {

namespace {
// A stack, because a kill can set off an explosion whose own damage is delivered while
// the first message is still running.
std::vector<DamagePackage>& deliveries() {
  static std::vector<DamagePackage> stack;
  return stack;
}
}  // namespace

void DamagePackage::sendTo(SceneObject& target) const {
  deliveries().push_back(*this);
  target.engine().sendMessage(target, "ApplyDamage", OpArg(Damage));
  deliveries().pop_back();
}

DamagePackage DamagePackage::inFlight(int32_t damage) {
  auto& stack = deliveries();
  if (!stack.empty() && stack.back().Damage == damage) return stack.back();
  return DamagePackage{damage, nullptr};
}

}  // namespace rw
