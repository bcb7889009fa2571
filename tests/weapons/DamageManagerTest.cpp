/*
 * Checks how DamageManager subtracts hits and reports a death. The fixture puts it on one object
 * together with a DeathLog, and hit() sends that object a DamagePackage naming the shooter. The
 * death is reported during the fatal hit, but the object is removed only when a frame runs, so
 * more hits can still arrive in between.
 */
#include "WeaponFixture.h"
#include "platform/core/TypeBuilder.h"
#include "platform/weapons/DamagePackage.h"
#include "platform/weapons/FlightOnDead.h"
#include "platform/weapons/WeaponsModule.h"

using namespace rw;
using rw::test::WeaponFixture;

namespace {
// Records every death it is told about, with the killer's name.
class DeathLog : public FlightOnDead {
 public:
  // One entry for each death call, so its size counts the deaths reported; "-" marks a null
  // killer.
  std::vector<std::string> killers;
  void OnDead(SceneObject* killer) override { killers.push_back(killer ? killer->name() : "-"); }
};
// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerWeaponsTypes();
  RW_REGISTER_TYPE(DeathLog, FlightOnDead, nullptr);
}

class DamageManagerTest : public WeaponFixture {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  void SetUp() override {
    WeaponFixture::SetUp();
    victim = engine.createObject("Victim");
    hp = victim->addComponent<DamageManager>();
    deaths = victim->addComponent<DeathLog>();
    shooter = engine.createObject("Shooter");
    frames(1);
  }
  void hit(int32_t damage) { DamagePackage{damage, shooter}.sendTo(*victim); }
  SceneObject* victim = nullptr;
  SceneObject* shooter = nullptr;
  DamageManager* hp = nullptr;
  DeathLog* deaths = nullptr;
};
}  // namespace

TEST_F(DamageManagerTest, HitsSubtractUntilTheObjectDiesOnceAndIsRemoved) {
  // Turns false once the object is removed, whereas the raw victim pointer would dangle.
  Ref<SceneObject> alive(victim);
  hit(30);
  EXPECT_EQ(hp->HP, 70);
  EXPECT_TRUE(deaths->killers.empty());
  hit(80);
  EXPECT_EQ(hp->HP, -10);
  EXPECT_EQ(deaths->killers, std::vector<std::string>{"Shooter"});
  hit(50);  // below zero: ignored
  EXPECT_EQ(hp->HP, -10);
  EXPECT_EQ(deaths->killers.size(), 1u);
  frames(1);
  EXPECT_FALSE(alive);
}

TEST_F(DamageManagerTest, ASecondHitAtExactlyZeroDoesNotKillTwice) {
  hit(100);
  ASSERT_EQ(hp->HP, 0);
  // HP is exactly 0 here, not below it, so this covers the boundary of the dead check.
  hit(10);  // same frame, before the removal
  EXPECT_EQ(deaths->killers.size(), 1u);
}

TEST_F(DamageManagerTest, AMessageWithoutAPackageCreditsNobody) {
  // A bare number carries no owner, so the killer arrives as null.
  engine.sendMessage(*victim, "ApplyDamage", OpArg(int32_t(100)));
  EXPECT_EQ(deaths->killers, std::vector<std::string>{"-"});
}

TEST_F(DamageManagerTest, HitSoundsPlayAndTheDeathEffectIsLeftBehind) {
  auto clip = std::make_shared<AudioClip>("Hit");
  hp->HitSound = {clip};
  hp->Effect =
      std::make_shared<CodeTemplate>("Boom", [](Engine& e) { return e.createObject("Boom"); });
  victim->transform().setPosition({5, 6, 7});
  // Empties the record of earlier audio calls, so the count below covers this hit alone.
  AudioSystem::current()->takeCalls();
  hit(100);
  auto calls = AudioSystem::current()->takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].clip, "Hit");
  SceneObject* boom = engine.findObject("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->transform().position(), (Vec3{5, 6, 7}));
}
