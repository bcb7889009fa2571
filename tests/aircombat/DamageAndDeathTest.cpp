/*
 * Follows damage from scenery contact, packages, rays and blasts through hit points to death,
 * score and HUD. The helpers build small scenes in which a craft with a `PlayerManager` stands for
 * the player, and a kill earns 250 points only when the damage names that craft as its owner. Most
 * scenes run a frame before damage is dealt, so their components have started. The ray and blast
 * cases check that the owner and the target tags travel from the shot to what it leaves behind.
 */
#include "AirFixture.h"
#include "aircombat/EnemyDead.h"
#include "aircombat/FlightOnHit.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/PlayerManager.h"
#include "aircombat/RayShoot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/weapons/DamagePackage.h"
#include "platform/weapons/Explosion.h"
#include "platform/weapons/PlayerDead.h"
#include "platform/weapons/Projectile.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
class DamageAndDeathTest : public AirFixture {
 protected:
  // A falling aircraft with hit points above a block of scenery with the given tag.
  SceneObject* crash(const std::string& groundTag, std::vector<std::string> tags = {"Scene"}) {
    // With the ground at the origin its top is at y = 1, and the craft's underside starts at y =
    // 2, so it drops one unit before touching.
    auto* ground = engine.createObject("Ground");
    ground->setTag(groundTag);
    ground->addComponent<BoxCollider>()->size = {100, 2, 100};
    auto* craft = engine.createObject("Craft");
    craft->transform().setPosition({0, 3, 0});
    craft->addComponent<RigidBody>();
    craft->addComponent<BoxCollider>()->size = {2, 2, 2};
    craft->addComponent<DamageManager>()->HP = 1000;
    craft->addComponent<FlightOnHit>()->Tag = std::move(tags);
    return craft;
  }
  // Has no collider, so a ray passes through unless the test adds one; packages are sent to it
  // directly.
  SceneObject* enemy(int32_t hp = 50) {
    auto* o = engine.createObject("Enemy");
    o->setTag("Enemy");
    o->addComponent<DamageManager>()->HP = hp;
    o->addComponent<EnemyDead>();
    return o;
  }
  SceneObject* playerCraft() {
    auto* o = engine.createObject("Player");
    o->addComponent<PlayerManager>();
    return o;
  }
  GameManager* game() { return engine.createObject("Game")->addComponent<GameManager>(); }
};
}  // namespace

// One contact takes 1000 to 900, and resting there for the remaining frames takes no more.
// "Airport" costs nothing even though it is on the tag list, and an empty list makes no contact
// count.
TEST_F(DamageAndDeathTest, SceneryContactCostsTheDamageOnceThenAirportNothing) {
  struct Case {
    const char* groundTag;
    std::vector<std::string> tags;
    int32_t hp;
  };
  for (const Case& c : {Case{"Scene", {"Scene"}, 900}, Case{"Airport", {"Scene", "Airport"}, 1000},
                        Case{"Scene", {}, 1000}}) {
    auto* craft = crash(c.groundTag, c.tags);
    frames(50);  // rests on the ground: one contact
    EXPECT_EQ(craft->getComponent<DamageManager>()->HP, c.hp) << c.groundTag;
    engine.destroyImmediate(craft);
    // The helper returns only the craft, so the ground is found by name. Left behind, it would
    // overlap the next case's block.
    engine.destroyImmediate(engine.findObject("Ground"));
  }
}

TEST_F(DamageAndDeathTest, QualifyingContactPlaysOneOfItsSounds) {
  auto* craft = crash("Scene");
  craft->getComponent<FlightOnHit>()->SoundOnHit = {std::make_shared<AudioClip>("Crunch")};
  // Drops calls recorded so far, so the count below covers only the crash.
  AudioSystem::current()->takeCalls();
  frames(50);
  auto calls = AudioSystem::current()->takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "playAtPoint");
  EXPECT_EQ(calls[0].clip, "Crunch");
}

TEST_F(DamageAndDeathTest, OnlyThePlayersKillsScore) {
  auto* gm = game();
  auto* player = playerCraft();
  auto* scenery = engine.createObject("Rock");
  frames(1);
  struct Case {
    SceneObject* killer;
    int32_t score;
  };
  // The score carries over between cases: the first kill brings it to 250, and the other two must
  // leave it there.
  for (Case c : {Case{player, 250}, Case{scenery, 250}, Case{nullptr, 250}}) {
    auto* e = enemy();
    frames(1);
    DamagePackage{100, c.killer}.sendTo(*e);
    EXPECT_EQ(gm->Score, c.score);
    frames(1);
  }
  EXPECT_EQ(gm->Killed, 1);
  Ref<SceneObject> late = enemy();
  frames(1);
  const DamagePackage package{100, player};  // made while its owner still lives
  engine.destroyImmediate(player);
  package.sendTo(*late);  // the package's owner is gone
  EXPECT_EQ(gm->Score, 250);
}

// One call adds the points and also counts a kill.
TEST_F(DamageAndDeathTest, AddScoreOnAFreshKeeper) {
  auto* gm = game();
  frames(1);
  gm->AddScore(250);
  EXPECT_EQ(gm->Score, 250);
  EXPECT_EQ(gm->Killed, 1);
}

TEST_F(DamageAndDeathTest, PlayerDeathSwitchesTheHudToGameOver) {
  game();
  auto* ui = engine.createObject("UI")->addComponent<GameUI>();
  auto* p = playerCraft();
  p->addComponent<DamageManager>()->HP = 10;
  p->addComponent<PlayerDead>();
  frames(1);
  // Damage equal to the remaining 10 points is enough to kill. The mode is checked with no frame
  // in between, so the switch has to happen during the send.
  DamagePackage{10, nullptr}.sendTo(*p);
  EXPECT_EQ(ui->Mode, 1);
}

namespace {
class RayShootTest : public DamageAndDeathTest {
 protected:
  std::shared_ptr<CodeTemplate> blast = std::make_shared<CodeTemplate>("Blast", [](Engine& e) {
    auto* o = e.createObject("Blast");
    o->addComponent<DamageBase>();
    return o;
  });
  // The ray is cast when the component starts, so every field must be set before the next frame.
  // `trail` stays null until this has been called.
  RayShoot* shoot(SceneObject* owner, int32_t range) {
    auto* o = engine.createObject("Ray");
    o->transform().setPosition({0, 0, 0});
    trail = o->addComponent<LineDrawer>();
    auto* r = o->addComponent<RayShoot>();
    r->Owner = owner;
    r->Range = range;
    r->Explosion = blast;
    r->Trail = trail;
    r->TargetTag =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Enemy", "Ground"});
    return r;
  }
  LineDrawer* trail = nullptr;
};
}  // namespace

TEST_F(RayShootTest, AMissEndsAtRangeWhileTheTracerReachesTenThousand) {
  auto* r = shoot(nullptr, 500);
  frames(1);
  EXPECT_EQ(r->AimPoint, (Vec3{0, 0, 500}));
  SceneObject* b = engine.findObject("Blast");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->transform().position(), (Vec3{0, 0, 500}));
  EXPECT_EQ(trail->positions[1], (Vec3{0, 0, 10000}));
  // Compares the pointers, not the contents: the blast must share the ray's list.
  EXPECT_EQ(b->getComponent<DamageBase>()->TargetTag.get(), r->TargetTag.get()) << "the same list";
}

TEST_F(RayShootTest, AHitDamagesTheStruckObjectCreditingTheShooter) {
  auto* gm = game();
  auto* player = playerCraft();
  auto* e = enemy(20);  // exactly one ray of default damage
  e->transform().setPosition({0, 0, 200});
  e->addComponent<BoxCollider>()->size = {10, 10, 10};
  frames(1);
  auto* r = shoot(player, 10000);
  frames(1);
  // The box is 10 deep and centred at 200, so its near face is at 195.
  EXPECT_NEAR(r->AimPoint.z, 195, 1e-2f);
  EXPECT_EQ(gm->Score, 250);
}

TEST_F(RayShootTest, TracerNearEndHalvesItsGapEveryFrameUntilRemoved) {
  // A `Ref` reads as empty once its object is removed, which the last check needs. `trail` is a
  // plain pointer to a component on the same object and must not be read after that.
  Ref<RayShoot> r = shoot(nullptr, 500);
  r->LifeTime = 0.1f;
  frames(1);  // onStart, then the first frame's halving
  // The near end starts 10000 from the far end, so the loop expects gaps of 5000, 2500 and 1250.
  // Those checks end within three frames, or 0.06 s, before the 0.1 s lifetime runs out.
  float gap = 10000.f / 2;
  for (int n = 0; n < 3; ++n) {
    EXPECT_NEAR(10000 - trail->positions[0].z, gap, 1e-2f) << n;
    frames(1);
    gap /= 2;
  }
  frames(5);
  EXPECT_FALSE(r);
}

namespace {
// The two shots that leave an explosion where they end: the instant ray and a round.
enum class Shot { Ray, Round };

class BlastCredit : public DamageAndDeathTest, public ::testing::WithParamInterface<Shot> {
 protected:
  // A blast strong enough to kill whatever enemy stands beside it.
  std::shared_ptr<CodeTemplate> killingBlast =
      std::make_shared<CodeTemplate>("Boom", [](Engine& e) {
        auto* o = e.createObject("Boom");
        auto* x = o->addComponent<Explosion>();
        x->Radius = 20;
        x->Damage = 100;
        return o;
      });
};
}  // namespace

// The blast goes off at about (0, 0, 305), 5 units below the bystander and well inside its radius
// of 20, and its 100 damage exceeds the 50 hit points. The blast template names no owner, so the
// score can rise only if the shot hands its own owner on.
TEST_P(BlastCredit, AnEnemyKilledByTheBlastScoresForTheShooter) {
  auto* gm = game();
  auto* player = playerCraft();
  auto* bystander = enemy(50);  // no collider: only the blast can reach it
  bystander->transform().setPosition({0, 5, 305});
  auto* shooter = engine.createObject("Gun");
  if (GetParam() == Shot::Ray) {
    auto* r = shooter->addComponent<RayShoot>();
    r->Range = 305;  // a miss: the blast goes off at the end of the range
    r->Explosion = killingBlast;
    r->Owner = player;
  } else {
    auto* wall = engine.createObject("Wall");
    wall->transform().setPosition({0, 0, 306});  // its face at 305, mid-way through a frame
    wall->addComponent<BoxCollider>()->size = {20, 20, 2};
    auto* p = shooter->addComponent<Projectile>();
    // At 600 a second the round covers 12 units a frame and meets the face at 305 during its 26th
    // frame, well within the 60 that run.
    p->Speed = p->SpeedMax = 600;
    p->Effect = killingBlast;
    p->Owner = player;
  }
  frames(60);
  EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 0u) << "the blast killed it";
  EXPECT_EQ(gm->Score, 250);
  EXPECT_EQ(gm->Killed, 1);
}
INSTANTIATE_TEST_SUITE_P(Shots, BlastCredit, ::testing::Values(Shot::Ray, Shot::Round),
                         [](const auto& info) {
                           // Names the two runs after the shot, so a failure shows which kind lost
                           // the credit.
                           return info.param == Shot::Ray ? "Ray" : "Round";
                         });
