#include "platform/weapons/DamageBase.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace rw {

// The list is shared between dealers, so its codec reads and writes the list it points at.
template <>
struct Codec<std::shared_ptr<std::vector<std::string>>> {
  static Json write(const std::shared_ptr<std::vector<std::string>>& v) {
    return v ? Codec<std::vector<std::string>>::write(*v) : Json::array();
  }
  static std::string read(const Json& j, std::shared_ptr<std::vector<std::string>>* out,
                          RefResolver& r) {
    std::vector<std::string> tags;
    auto err = Codec<std::vector<std::string>>::read(j, out ? &tags : nullptr, r);
    if (err.empty() && out) *out = std::make_shared<std::vector<std::string>>(std::move(tags));
    return err;
  }
};

bool DamageBase::isTarget(const SceneObject& o) const {
  return TargetTag && std::find(TargetTag->begin(), TargetTag->end(), o.tag()) != TargetTag->end();
}

void DamageBase::spawnEffect(Vec3 point) {
  if (!Effect) return;
  if (SceneObject* fx = engine().instantiate(*Effect, point, Effect->rotation()))
    engine().destroy(fx, LifeTimeEffect);
}

}  // namespace rw

using namespace rw;
RW_REGISTER_TYPE(DamageBase, Behaviour, [](TypeBuilder<DamageBase>& t) {
  t.field("Effect", &DamageBase::Effect);
  t.field("LifeTimeEffect", &DamageBase::LifeTimeEffect);
  t.runtime("Owner", &DamageBase::Owner);
  t.field("Damage", &DamageBase::Damage);
  t.field("TargetTag", &DamageBase::TargetTag);
})
