/*
 * Describes the weapon components to the type registry, so that their fields and operations can be
 * reached by name. The modules it depends on register first, then the types here, each base ahead
 * of the types derived from it. The codec at the top converts the shared tag list of a damage
 * dealer to and from JSON, and has to be declared before the registration that uses it.
 */
#include "platform/weapons/WeaponsModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/weapons/DamageBase.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/Explosion.h"
#include "platform/weapons/FlightOnDead.h"
#include "platform/weapons/PlayerDead.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponController.h"
#include "platform/weapons/WeaponLauncher.h"

namespace rw {

// The list is shared between dealers, so its codec reads and writes the list it points at.
template <>
struct Codec<std::shared_ptr<std::vector<std::string>>> {
  // A null list is written as an empty array, so it reads back as an empty list, not as null.
  static Json write(const std::shared_ptr<std::vector<std::string>>& v) {
    return v ? Codec<std::vector<std::string>>::write(*v) : Json::array();
  }
  // Returns an error text, empty on success. A null `out` only checks the JSON. On failure `*out`
  // keeps its old list; on success it gets a newly made one, so dealers that shared a list before
  // writing no longer share it after reading.
  static std::string read(const Json& j, std::shared_ptr<std::vector<std::string>>* out,
                          RefResolver& r) {
    std::vector<std::string> tags;
    auto err = Codec<std::vector<std::string>>::read(j, out ? &tags : nullptr, r);
    if (err.empty() && out) *out = std::make_shared<std::vector<std::string>>(std::move(tags));
    return err;
  }
};

void registerWeaponsTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();
  registerPhysicsTypes();
  registerAudioTypes();
  registerUiTypes();

  RW_REGISTER_TYPE(DamageBase, Behaviour, [](TypeBuilder<DamageBase>& t) {
    t.field(RW_MEMBER(Effect));
    t.field(RW_MEMBER(LifeTimeEffect));
    // Filled in on each copy when it is fired, hence runtime and not a field.
    t.runtime(RW_MEMBER(Owner));
    t.field(RW_MEMBER(Damage));
    t.field(RW_MEMBER(TargetTag));
  });
  RW_REGISTER_TYPE(DamageManager, Behaviour, [](TypeBuilder<DamageManager>& t) {
    t.field(RW_MEMBER(HP));
    t.field(RW_MEMBER(HitSound));
    t.field(RW_MEMBER(Effect));
    t.field(RW_MEMBER(EffectLifeTime));
    t.field(RW_MEMBER(RemoveDelay));
    // DamagePackage::sendTo sends its message under this very name, so renaming the method means
    // changing the sender too.
    t.op(RW_MEMBER(ApplyDamage));
  });
  RW_REGISTER_TYPE(Explosion, DamageBase, [](TypeBuilder<Explosion>& t) {
    t.field(RW_MEMBER(Radius));
    t.field(RW_MEMBER(Sounds));
  });
  RW_REGISTER_TYPE(FlightOnDead, Behaviour,
                   [](TypeBuilder<FlightOnDead>& t) { t.op(RW_MEMBER(OnDead)); });
  // Adds nothing of its own: OnDead is virtual, so the operation registered on FlightOnDead
  // already reaches the override here.
  RW_REGISTER_TYPE(PlayerDead, FlightOnDead, nullptr);
  RW_REGISTER_TYPE(Projectile, DamageBase, [](TypeBuilder<Projectile>& t) {
    t.field(RW_MEMBER(Speed));
    t.field(RW_MEMBER(Acceleration));
    t.field(RW_MEMBER(SpeedMax));
    t.field(RW_MEMBER(TurnSpeed));
    t.field(RW_MEMBER(ProximityRadius));
    t.field(RW_MEMBER(LifeTime));
    t.runtime(RW_MEMBER(Target));
  });
  RW_REGISTER_TYPE(WeaponController, Behaviour, [](TypeBuilder<WeaponController>& t) {
    t.field(RW_MEMBER(TargetTag));
    t.runtime(RW_MEMBER(WeaponLists));
    t.field(RW_MEMBER(CurrentWeapon));
    t.field(RW_MEMBER(ShowCrosshair));
    // LaunchWeapon is overloaded, so the cast has to pick one; both go under the same name, one
    // taking an index and one taking no argument.
    t.op("LaunchWeapon",
         static_cast<void (WeaponController::*)(int32_t)>(&WeaponController::LaunchWeapon));
    t.op("LaunchWeapon",
         static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon));
  });
  RW_REGISTER_TYPE(WeaponLauncher, Behaviour, [](TypeBuilder<WeaponLauncher>& t) {
    t.field(RW_MEMBER(TargetTag));
    t.field(RW_MEMBER(ShowCrosshair));
    t.runtime(RW_MEMBER(OnActive));
    t.field(RW_MEMBER(Icon));
    t.field(RW_MEMBER(Missile));
    t.field(RW_MEMBER(MuzzleOffset));
    t.field(RW_MEMBER(FireRate));
    t.field(RW_MEMBER(Spread));
    t.field(RW_MEMBER(NumBullet));
    t.field(RW_MEMBER(Ammo));
    t.field(RW_MEMBER(AmmoMax));
    t.field(RW_MEMBER(InfinityAmmo));
    t.field(RW_MEMBER(ReloadTime));
    t.runtime(RW_MEMBER(ReloadingProcess));
    t.field(RW_MEMBER(Seeker));
    t.field(RW_MEMBER(DistanceLock));
    t.field(RW_MEMBER(AimDirection));
    t.runtime(RW_MEMBER(AimTarget));
    t.field(RW_MEMBER(TargetLockOnTexture));
    t.field(RW_MEMBER(SoundGun));
    t.op(RW_MEMBER(Shoot));
  });
}

}  // namespace rw
