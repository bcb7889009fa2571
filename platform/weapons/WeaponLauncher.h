// WeaponLauncher: one weapon of an aircraft (a gun, a missile rack, a ray gun). Callers
// ask it to shoot on every frame they want fire; it paces the shots by its own rate of
// fire, counts its magazine and reloads when it runs dry. Each shot is a copy of
// `Missile` placed at the muzzle, facing the shot direction, with the firing aircraft as
// its owner and this launcher's target tags, all set before the copy starts.
// Seeking launchers lock onto the tagged object nearest their nose and hand it to the
// projectiles they fire; the lock marker is drawn while the launcher is the active one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"

namespace rw {

class WeaponLauncher : public Behaviour {
 public:
  std::vector<std::string> TargetTag;  // copied from the weapon controller at its start
  bool ShowCrosshair = false;          // copied from the weapon controller at its start
  bool OnActive = false;               // the controller's current weapon, set every frame
  std::shared_ptr<Texture> Icon;       // shown by the HUD
  std::shared_ptr<Template> Missile;   // the shot
  Vec3 MuzzleOffset{0, 0, 4};          // local, clear of the aircraft's own body
  float FireRate = 0.1f;               // seconds between two shots
  float Spread = 0.f;                  // degrees of random deviation per projectile
  int32_t NumBullet = 1;               // projectiles per shot
  int32_t Ammo = 30;                   // rounds left in the magazine
  int32_t AmmoMax = 30;                // a full magazine
  bool InfinityAmmo = false;           // never counts or reloads
  float ReloadTime = 2.f;              // seconds
  float ReloadingProcess = 0.f;  // share of the reload still to run: 1 at its start, 0 at its end
  bool Seeker = false;           // locks onto a target and guides its projectiles
  float DistanceLock = 600.f;    // farthest lock, world units
  float AimDirection = 0.8f;     // least dot product between the nose and a lockable target
  Ref<SceneObject> AimTarget;    // the locked target, if any
  std::shared_ptr<Texture> TargetLockOnTexture;      // marker over the locked target
  std::vector<std::shared_ptr<AudioClip>> SoundGun;  // one at random per shot

  void onFrame() override;
  void onGui() override;

  // A shot request; does nothing until the rate of fire allows and while reloading.
  void Shoot();
  bool reloading() const { return reloading_; }

 private:
  void startReload();
  void updateReload();
  void updateLock();
  void fireOne(SceneObject* owner);
  SceneObject* owner() const;

  double nextShotTime_ = 0;
  double reloadStart_ = 0;
  bool reloading_ = false;
};

}  // namespace rw
