/*
 * Fires rounds and sets off an explosion among box targets that start with 100 HP, then reads
 * their HP after some frames. target() builds something that can be struck and fire() a round
 * worth 25 damage, so 75 means exactly one hit.
 */
#include "WeaponFixture.h"
#include "platform/weapons/Explosion.h"
#include "platform/weapons/Projectile.h"

using namespace rw;
using rw::test::WeaponFixture;

namespace {
class ProjectileTest : public WeaponFixture {
 protected:
  // A damageable box target at a position, with a collider the rounds can strike.
  SceneObject* target(const std::string& name, Vec3 at, const std::string& tag = "Enemy") {
    auto* o = engine.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->size = {4, 4, 4};
    o->addComponent<DamageManager>();
    return o;
  }
  Projectile* fire(SceneObject* owner, Vec3 from, Quat dir, float speed) {
    auto* o = engine.createObject("Round");
    o->transform().setPositionAndRotation(from, dir);
    auto* p = o->addComponent<Projectile>();
    p->Owner = owner;
    p->Speed = p->SpeedMax = speed;
    p->Damage = 25;
    return p;
  }
};
}  // namespace

TEST_F(ProjectileTest, FastRoundStrikesAThinTargetItWouldJumpOver) {
  auto* t = target("Target", {0, 0, 100});
  auto* owner = engine.createObject("Owner");
  // The box is 4 units deep around z 100, while the round steps from 60 to 120, so checking only
  // where it lands would miss. The Ref turns false once the round is gone.
  Ref<Projectile> round = fire(owner, {0, 0, 0}, Quat::identity(), 3000);  // 60 units a frame
  frames(5);
  EXPECT_EQ(t->getComponent<DamageManager>()->HP, 75);
  EXPECT_FALSE(round);
}

TEST_F(ProjectileTest, RoundPassesThroughItsShootersOwnBody) {
  auto* owner = target("Owner", {0, 0, 0}, "Player");
  auto* t = target("Target", {0, 0, 50});
  // The round starts inside its owner's own box, so without the exemption it would strike there at
  // once.
  fire(owner, {0, 0, 0}, Quat::identity(), 500);
  frames(10);
  EXPECT_EQ(owner->getComponent<DamageManager>()->HP, 100);
  EXPECT_EQ(t->getComponent<DamageManager>()->HP, 75);
}

TEST_F(ProjectileTest, HomingMissileTurnsOntoATargetOffItsNose) {
  auto* t = target("Target", {60, 0, 60});
  auto* p = fire(nullptr, {0, 0, 0}, Quat::identity(), 100);
  // The target lies 45 degrees off the nose and about 85 units away. At 2 units a frame, 100
  // frames allow 200 units of flight, well within LifeTime.
  p->TurnSpeed = 180;
  p->ProximityRadius = 3;
  p->Target = t;
  p->LifeTime = 5;
  frames(100);
  EXPECT_EQ(t->getComponent<DamageManager>()->HP, 75);
}

TEST_F(ProjectileTest, ExplosionDamagesOnlyTaggedObjectsWithinItsRadius) {
  struct Case {
    const char* name;
    Vec3 at;
    const char* tag;
    int32_t hp;
  };
  // Near and Friend share a position and differ in tag, while Far has the right tag but lies
  // beyond the radius of 10. Only Near drops, from 100 to 60.
  std::vector<Case> cases = {{"Near", {5, 0, 0}, "Enemy", 60},
                             {"Far", {50, 0, 0}, "Enemy", 100},
                             {"Friend", {5, 0, 0}, "Player", 100}};
  for (auto& c : cases) target(c.name, c.at, c.tag);
  auto* blast = engine.createObject("Blast");
  auto* e = blast->addComponent<Explosion>();
  e->Radius = 10;
  e->Damage = 40;
  frames(1);
  for (auto& c : cases)
    EXPECT_EQ(engine.findObject(c.name)->getComponent<DamageManager>()->HP, c.hp) << c.name;
}
