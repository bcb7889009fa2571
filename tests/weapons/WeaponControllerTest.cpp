/*
 * Drives armed planes through the fixture's fixed 0.02 s frames and checks how the controller on
 * the plane and the launchers on its child objects share the work. Tests set fields on both,
 * mostly before the first frame so the values are there when the components start, then ask for
 * shots through the controller or the launcher itself. Results are read back from launcher fields
 * and by looking among the engine's root objects for the ones named "Shot".
 */
#include "WeaponFixture.h"
#include "platform/weapons/DamageBase.h"

using namespace rw;
using rw::test::WeaponFixture;

namespace {
class WeaponControllerTest : public WeaponFixture {};

WeaponLauncher* launcherOf(SceneObject* aircraft, int i) {
  return aircraft->getComponent<WeaponController>()->launcher(i);
}
}  // namespace

TEST_F(WeaponControllerTest, GathersLaunchersOfActiveDescendantsAndCopiesTagsAtStart) {
  auto* plane = aircraft("Plane", {0.1f, 0.1f});
  auto* hidden = engine.createObject("Hidden", plane);
  hidden->setActive(false);
  engine.createObject("HiddenGun", hidden)->addComponent<WeaponLauncher>();
  auto* wc = plane->getComponent<WeaponController>();
  wc->TargetTag = {"Enemy", "Ground"};
  wc->ShowCrosshair = true;
  frames(1);
  // Three launchers exist, but the one under the inactive object must be left out, so two remain.
  ASSERT_EQ(wc->count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(wc->launcher(i)->TargetTag, (std::vector<std::string>{"Enemy", "Ground"}));
    EXPECT_TRUE(wc->launcher(i)->ShowCrosshair);
  }
}

TEST_F(WeaponControllerTest, LaunchWeaponSelectsEvenOutOfRangeAndNeverCrashes) {
  auto* plane = aircraft("Plane", {0.1f, 0.1f});
  frames(1);
  auto* wc = plane->getComponent<WeaponController>();
  struct Case {
    int32_t index;
    int shots;
  };
  for (Case c : {Case{1, 1}, Case{5, 0}, Case{-1, 0}, Case{2, 0}}) {
    // Counted afresh for each case, because shots from earlier cases can still be in the scene.
    int before = shotsInScene();
    wc->LaunchWeapon(c.index);
    EXPECT_EQ(wc->CurrentWeapon, c.index);
    EXPECT_EQ(shotsInScene() - before, c.shots) << "index " << c.index;
    wc->LaunchWeapon();  // the current weapon: out of range asks nobody
    frames(10);
  }
}

TEST_F(WeaponControllerTest, CurrentLauncherIsMarkedActiveEveryFrame) {
  auto* plane = aircraft("Plane", {0.1f, 0.1f, 0.1f});
  auto* wc = plane->getComponent<WeaponController>();
  // 7 is past the last of three launchers, so the mark that launcher 0 got in the pass before must
  // be cleared and given to nobody.
  for (int32_t current : {2, 0, 7}) {
    wc->CurrentWeapon = current;
    frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(launcherOf(plane, i)->OnActive, i == current);
  }
}

TEST_F(WeaponControllerTest, LauncherPacesRepeatedRequestsByItsRateOfFire) {
  // 0.09 s between shots at 50 frames a second: every fifth frame, ten in a second.
  auto* plane = aircraft("Plane", {0.09f});
  auto* l = launcherOf(plane, 0);
  l->InfinityAmmo = true;
  frames(1);
  int before = shotsInScene();
  for (int i = 0; i < 50; ++i) {  // one second of requests on every frame
    plane->getComponent<WeaponController>()->LaunchWeapon();
    frames(1);
  }
  // 0.09 s is 4.5 frames of 0.02 s, so a request four frames after a shot (0.08 s) is still too
  // early and the fifth fires: requests 0, 5, 10 up to 45.
  EXPECT_EQ(shotsInScene() - before, 10);
}

TEST_F(WeaponControllerTest, EmptyMagazineReloadsWithProcessFallingFromOneToZero) {
  auto* plane = aircraft("Plane", {0.f});
  auto* l = launcherOf(plane, 0);
  l->Ammo = l->AmmoMax = 2;
  l->ReloadTime = 1.f;
  frames(1);
  auto* wc = plane->getComponent<WeaponController>();
  wc->LaunchWeapon();
  frames(1);
  wc->LaunchWeapon();
  EXPECT_EQ(l->Ammo, 0);
  // No frame has run since the last round left, so the reload begins inside the very call that
  // empties the magazine.
  EXPECT_FLOAT_EQ(l->ReloadingProcess, 1.f);
  int shots = shotsInScene();
  wc->LaunchWeapon();
  EXPECT_EQ(shotsInScene(), shots) << "no shot while reloading";
  frames(25);
  // 25 frames are 0.5 s of the 1 s reload; the tolerance leaves room for one frame's step of 0.02.
  EXPECT_NEAR(l->ReloadingProcess, 0.5f, 0.03f);
  EXPECT_EQ(l->Ammo, 0);
  frames(30);
  EXPECT_FLOAT_EQ(l->ReloadingProcess, 0.f);
  EXPECT_EQ(l->Ammo, 2);
}

TEST_F(WeaponControllerTest, InfiniteAmmunitionNeverCountsDown) {
  auto* plane = aircraft("Plane", {0.f});
  auto* l = launcherOf(plane, 0);
  l->InfinityAmmo = true;
  l->Ammo = 3;
  frames(1);
  for (int i = 0; i < 10; ++i) {
    l->Shoot();
    // With a fire rate of 0 a frame between shots is enough, and ten shots from three rounds would
    // run dry if they were counted.
    frames(1);
  }
  EXPECT_EQ(l->Ammo, 3);
  EXPECT_FLOAT_EQ(l->ReloadingProcess, 0.f);
}

TEST_F(WeaponControllerTest, ShotStartsWithOwnerTagsAndTheMuzzleDirection) {
  auto* plane = aircraft("Plane", {0.f});
  // The fixture's shot is an empty object; this one carries a DamageBase, which is where the owner
  // and tags are read from below.
  auto dealerShot = std::make_shared<CodeTemplate>("Dealer", [](Engine& e) {
    auto* o = e.createObject("Shot");
    o->addComponent<DamageBase>();
    return o;
  });
  auto* l = launcherOf(plane, 0);
  l->Missile = dealerShot;
  plane->getComponent<WeaponController>()->TargetTag = {"Enemy"};
  plane->transform().setRotation(Quat::euler(0, 90, 0));
  frames(1);
  l->Shoot();
  SceneObject* s = nullptr;
  for (auto* r : engine.roots())
    if (r->name() == "Shot") s = r;
  ASSERT_NE(s, nullptr);
  auto* d = s->getComponent<DamageBase>();
  EXPECT_EQ(d->Owner.get(), plane);
  EXPECT_EQ(*d->TargetTag, std::vector<std::string>{"Enemy"});
  EXPECT_NEAR(s->transform().forward().x, 1.f, 1e-5f);
  // The quarter turn about y carries the plane's z axis onto world x, so the muzzle's forward
  // offset shows up as the shot's x position.
  EXPECT_NEAR(s->transform().position().x, l->MuzzleOffset.z, 1e-4f);
}
