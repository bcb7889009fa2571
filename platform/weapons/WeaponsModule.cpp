#include "platform/weapons/WeaponsModule.h"

#include "platform/core/TypeRegistry.h"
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

void registerWeaponsTypes() {
  RW_REGISTER_TYPE(DamageBase, Behaviour, [](TypeBuilder<DamageBase>& t) {
    t.field("Effect", &DamageBase::Effect);
    t.field("LifeTimeEffect", &DamageBase::LifeTimeEffect);
    t.runtime("Owner", &DamageBase::Owner);
    t.field("Damage", &DamageBase::Damage);
    t.field("TargetTag", &DamageBase::TargetTag);
  });
  RW_REGISTER_TYPE(DamageManager, Behaviour, [](TypeBuilder<DamageManager>& t) {
    t.field("HP", &DamageManager::HP);
    t.field("HitSound", &DamageManager::HitSound);
    t.field("Effect", &DamageManager::Effect);
    t.field("EffectLifeTime", &DamageManager::EffectLifeTime);
    t.field("RemoveDelay", &DamageManager::RemoveDelay);
    t.op("ApplyDamage", &DamageManager::ApplyDamage);
  });
  RW_REGISTER_TYPE(Explosion, DamageBase, [](TypeBuilder<Explosion>& t) {
    t.field("Radius", &Explosion::Radius);
    t.field("Sounds", &Explosion::Sounds);
  });
  RW_REGISTER_TYPE(FlightOnDead, Behaviour,
                   [](TypeBuilder<FlightOnDead>& t) { t.op("OnDead", &FlightOnDead::OnDead); });
  RW_REGISTER_TYPE(PlayerDead, FlightOnDead, nullptr);
  RW_REGISTER_TYPE(Projectile, DamageBase, [](TypeBuilder<Projectile>& t) {
    t.field("Speed", &Projectile::Speed);
    t.field("Acceleration", &Projectile::Acceleration);
    t.field("SpeedMax", &Projectile::SpeedMax);
    t.field("TurnSpeed", &Projectile::TurnSpeed);
    t.field("ProximityRadius", &Projectile::ProximityRadius);
    t.field("LifeTime", &Projectile::LifeTime);
    t.runtime("Target", &Projectile::Target);
  });
  RW_REGISTER_TYPE(WeaponController, Behaviour, [](TypeBuilder<WeaponController>& t) {
    t.field("TargetTag", &WeaponController::TargetTag);
    t.runtime("WeaponLists", &WeaponController::WeaponLists);
    t.field("CurrentWeapon", &WeaponController::CurrentWeapon);
    t.field("ShowCrosshair", &WeaponController::ShowCrosshair);
    t.op("LaunchWeapon",
         static_cast<void (WeaponController::*)(int32_t)>(&WeaponController::LaunchWeapon));
    t.op("LaunchWeapon",
         static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon));
  });
  RW_REGISTER_TYPE(WeaponLauncher, Behaviour, [](TypeBuilder<WeaponLauncher>& t) {
    t.field("TargetTag", &WeaponLauncher::TargetTag);
    t.field("ShowCrosshair", &WeaponLauncher::ShowCrosshair);
    t.runtime("OnActive", &WeaponLauncher::OnActive);
    t.field("Icon", &WeaponLauncher::Icon);
    t.field("Missile", &WeaponLauncher::Missile);
    t.field("MuzzleOffset", &WeaponLauncher::MuzzleOffset);
    t.field("FireRate", &WeaponLauncher::FireRate);
    t.field("Spread", &WeaponLauncher::Spread);
    t.field("NumBullet", &WeaponLauncher::NumBullet);
    t.field("Ammo", &WeaponLauncher::Ammo);
    t.field("AmmoMax", &WeaponLauncher::AmmoMax);
    t.field("InfinityAmmo", &WeaponLauncher::InfinityAmmo);
    t.field("ReloadTime", &WeaponLauncher::ReloadTime);
    t.runtime("ReloadingProcess", &WeaponLauncher::ReloadingProcess);
    t.field("Seeker", &WeaponLauncher::Seeker);
    t.field("DistanceLock", &WeaponLauncher::DistanceLock);
    t.field("AimDirection", &WeaponLauncher::AimDirection);
    t.runtime("AimTarget", &WeaponLauncher::AimTarget);
    t.field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture);
    t.field("SoundGun", &WeaponLauncher::SoundGun);
    t.op("Shoot", &WeaponLauncher::Shoot);
  });
}

}  // namespace rw
