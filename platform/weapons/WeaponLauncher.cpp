/*
 * Fires copies of Missile, paced by shot interval, ammunition and reload. onFrame advances the
 * reload and chooses the lock; Shoot passes its checks, then spawns the shots through fireOne.
 * AimTarget joins the parts: updateLock sets it, fireOne hands it to a seeker's projectile and
 * onGui marks it on screen.
 */
#include "platform/weapons/WeaponLauncher.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/weapons/DamageBase.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/RandomPick.h"
#include "platform/weapons/WeaponController.h"

namespace rw {

void WeaponLauncher::onFrame() {
  updateReload();
  updateLock();
}

void WeaponLauncher::updateReload() {
  if (!reloading_) return;
  float elapsed = static_cast<float>(engine().time().time - reloadStart_);
  // Holds the fraction still to wait: 0.5 s into a 2 s reload it is 0.75. A ReloadTime of zero or
  // less finishes at the next update.
  ReloadingProcess = ReloadTime > 0 ? 1.f - elapsed / ReloadTime : 0.f;
  if (ReloadingProcess > 0) return;
  ReloadingProcess = 0;
  reloading_ = false;
  Ammo = AmmoMax;
}

void WeaponLauncher::startReload() {
  // A repeated call must not restart the clock of a reload under way.
  if (reloading_ || InfinityAmmo) return;
  reloading_ = true;
  reloadStart_ = engine().time().time;
  ReloadingProcess = 1.f;
}

// Only the active launcher of a seeker keeps a lock, so switching away drops it.
void WeaponLauncher::updateLock() {
  if (!Seeker || !OnActive) {
    AimTarget.reset();
    return;
  }
  Vec3 pos = transform().position();
  Vec3 nose = transform().forward();
  SceneObject* best = nullptr;
  // Starting from AimDirection rejects targets too far off the nose. At 0.8, one 45 degrees off
  // scores about 0.71 and is passed over.
  float bestDot = AimDirection;
  std::vector<SceneObject*> found;
  for (const auto& tag : TargetTag) {
    engine().findAllWithTag(tag, found);
    for (SceneObject* o : found) {
      Vec3 to = o->transform().position() - pos;
      float dist = to.length();
      // Skipping a zero distance also keeps the division below valid.
      if (dist <= 0.f || dist >= DistanceLock) continue;
      float d = Vec3::dot(to * (1.f / dist), nose);
      if (d >= bestDot) {
        bestDot = d;
        best = o;
      }
    }
  }
  AimTarget = best;
}

SceneObject* WeaponLauncher::owner() const {
  if (auto* wc = object().getComponentInParent<WeaponController>()) return &wc->object();
  return &transform().root()->object();
}

void WeaponLauncher::Shoot() {
  if (!Missile) return;
  double now = engine().time().time;
  if (reloading_ || now < nextShotTime_) return;
  // Covers a launcher that is empty with no reload running, for example one that begins with no
  // ammunition.
  if (!InfinityAmmo && Ammo <= 0) {
    startReload();
    return;
  }
  nextShotTime_ = now + FireRate;
  SceneObject* from = owner();
  // A NumBullet below 1 still fires one shot, and the whole burst costs a single round of Ammo.
  for (int32_t i = 0; i < std::max<int32_t>(1, NumBullet); ++i) fireOne(from);
  if (!SoundGun.empty()) {
    auto& clip = SoundGun[pickIndex(SoundGun.size())];
    if (clip) AudioSource::playClipAtPoint(clip, transform().position());
  }
  if (InfinityAmmo) return;
  --Ammo;
  if (Ammo <= 0) startReload();
}

void WeaponLauncher::fireOne(SceneObject* from) {
  Quat aim = transform().rotation();
  // Each shot of a burst draws its own deviation; without spread, no random numbers are used.
  if (Spread > 0)
    aim = aim * Quat::euler(Random::range(-Spread, Spread), Random::range(-Spread, Spread), 0);
  Vec3 muzzle = transform().transformPoint(MuzzleOffset);
  SceneObject* shot = engine().instantiate(*Missile, muzzle, aim);
  if (!shot) return;
  // The dealers on one shot share a fresh copy of the list, so later changes to the launcher's
  // tags do not reach shots in flight.
  auto tags = std::make_shared<std::vector<std::string>>(TargetTag);
  for (auto* dealer : shot->getComponents<DamageBase>()) {
    dealer->Owner = from;
    dealer->TargetTag = tags;
  }
  if (auto* p = shot->getComponent<Projectile>(); p && Seeker) p->Target = AimTarget;
}

void WeaponLauncher::onGui() {
  if (!OnActive || !ShowCrosshair || !AimTarget || !TargetLockOnTexture) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 s = cam->worldToScreenPoint(AimTarget->transform().position());
  if (s.z <= 0) return;
  float h = Gui::screenSize().y;
  int tw = TargetLockOnTexture->width, th = TargetLockOnTexture->height;
  // Screen y runs upward and GUI y downward, hence h - s.y. With h 720, s.y 500 and a texture 64
  // high, the top edge is 220 - 32 = 188.
  Gui::drawTexture(Rect(s.x - float(tw / 2), (h - s.y) - float(th / 2), float(tw), float(th)),
                   TargetLockOnTexture);
}

}  // namespace rw
