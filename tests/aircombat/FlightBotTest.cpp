#include "AirFixture.h"
#include "aircombat/FlightBot.h"
#include "aircombat/PlayerController.h"

using namespace rw;
using rw::test::AirFixture;

namespace {

class FlightBotTest : public AirFixture {
 protected:
  // The player's aircraft at 300 m, nose along +Z, flown by the bot through the desktop
  // scheme; one enemy placed where each case wants it.
  void build(Vec3 enemyAt, Vec3 playerAt = {0, 300, 0}) {
    flight = plane("Player", playerAt);
    flight->Speed = flight->SpeedMax = 0;
    flight->MoveSpeed = 0;
    pc = flight->object().addComponent<PlayerController>();
    pc->DesktopControls = true;
    bot = flight->object().addComponent<FlightBot>();
    bot->ShotSpeed = 1000;
    enemy = engine.createObject("Enemy");
    enemy->setTag("Enemy");
    enemy->transform().setPosition(enemyAt);
    enemyBody = enemy->addComponent<RigidBody>();
    enemyBody->useGravity = false;
    // The controller reads the hand before the bot moves it, so it takes over a frame later.
    frames(2);
  }
  float axis(const char* name) { return engine.input().getAxis(name); }
  bool firing() { return engine.input().getButton("Fire1"); }

  FlightSystem* flight = nullptr;
  PlayerController* pc = nullptr;
  FlightBot* bot = nullptr;
  SceneObject* enemy = nullptr;
  RigidBody* enemyBody = nullptr;
};

enum class Want { FireOnly, BankRight, BankLeft, NoseUp, NoseDown };

struct AimCase {
  const char* label;
  Vec3 enemyAt;
  Vec3 playerAt;
  Want want;
};

class FlightBotAims : public FlightBotTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(FlightBotAims, MovesTheMouseTowardTheTargetAndFiresOnlyWhenItIsUnderTheNose) {
  const AimCase& c = GetParam();
  build(c.enemyAt, c.playerAt);
  EXPECT_TRUE(pc->desktopInUse) << "the bot's hand is a desktop player's";
  switch (c.want) {
    case Want::FireOnly:
      EXPECT_TRUE(firing());
      EXPECT_NEAR(axis("Mouse X"), 0.f, 1e-4f);
      EXPECT_NEAR(axis("Mouse Y"), 0.f, 1e-4f);
      break;
    case Want::BankRight: EXPECT_GT(axis("Mouse X"), 0.5f); break;
    case Want::BankLeft: EXPECT_LT(axis("Mouse X"), -0.5f); break;
    case Want::NoseUp: EXPECT_LT(axis("Mouse Y"), -0.5f); break;
    case Want::NoseDown: EXPECT_GT(axis("Mouse Y"), 0.5f); break;
  }
  if (c.want != Want::FireOnly) {
    EXPECT_FALSE(firing());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FlightBotAims,
    ::testing::Values(AimCase{"DeadAhead", {0, 300, 400}, {0, 300, 0}, Want::FireOnly},
                      AimCase{"ToTheRight", {400, 300, 100}, {0, 300, 0}, Want::BankRight},
                      AimCase{"ToTheLeft", {-400, 300, 100}, {0, 300, 0}, Want::BankLeft},
                      AimCase{"Above", {0, 500, 200}, {0, 300, 0}, Want::NoseUp},
                      AimCase{"JustBelow", {0, 250, 400}, {0, 300, 0}, Want::NoseDown},
                      // Too near the ground it climbs away, even from a target ahead.
                      AimCase{"OverTheHills", {0, 80, 400}, {0, 80, 0}, Want::NoseUp}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FlightBotTest, AimsAheadOfAMovingTargetByTheRoundsFlightTime) {
  build({0, 300, 500});
  enemyBody->setVelocity({100, 0, 0});
  const Vec3 aim = bot->aimPoint(*enemy);
  // 500 m at 1000 m/s is half a second; the lead lengthens the range a little more.
  EXPECT_NEAR(aim.x, 50.25f, 0.01f);
  EXPECT_NEAR(aim.y, 300.f, 1e-3f);
  EXPECT_NEAR(aim.z, 500.f, 1e-3f);
}

TEST_F(FlightBotTest, LetsGoOfEveryInputWhenSwitchedOffOrWhileTheHudHoldsTheControls) {
  build({0, 300, 400});
  ASSERT_TRUE(firing());
  bot->setEnabled(false);
  EXPECT_FALSE(firing());
  EXPECT_EQ(axis("Vertical"), 0.f);
  bot->setEnabled(true);
  frames(1);
  ASSERT_TRUE(firing());
  pc->Active = false;  // the pause or game-over screen is up
  frames(1);
  EXPECT_FALSE(firing());
  EXPECT_EQ(axis("Mouse X"), 0.f);
}

}  // namespace
