/*
 * Runs the two spawners through simulated frames and checks when copies appear, where they land
 * and how the cap holds them back. A test builds a spawner in the fixture's engine, sets its
 * fields, advances time with frames() and counts the tagged objects in the scene. Fifty frames
 * make one second, so waits can be checked to within a few frames. EnemySpawner copies are counted
 * under "Enemy", while Spawner copies show up under the template's own "Drone". The last test
 * needs no scene: it asks the type registry which field values it accepts.
 */
#include "AirFixture.h"
#include "aircombat/EnemySpawner.h"
#include "aircombat/Spawner.h"
#include "platform/core/TypeCodecs.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
class SpawnerTest : public AirFixture {
 protected:
  // The x scale of 3 differs from y and z on purpose: a copy whose height becomes 3 must have
  // taken it from x. "Drone" is the tag that tells an untouched copy from a retagged one.
  std::shared_ptr<CodeTemplate> jet = std::make_shared<CodeTemplate>(
      "Jet",
      [](Engine& e) {
        auto* o = e.createObject("Jet");
        o->transform().setLocalScale({3, 1, 1});
        return o;
      },
      Vec3{}, "Drone");
  int count(const std::string& tag) const {
    return static_cast<int>(engine.findAllWithTag(tag).size());
  }
  EnemySpawner* spawner(Vec3 at = {100, 50, 100}) {
    auto* o = engine.createObject("Spawner");
    o->transform().setPosition(at);
    auto* s = o->addComponent<EnemySpawner>();
    s->Objectman = {jet};
    return s;
  }
};
}  // namespace

TEST_F(SpawnerTest, FirstEnemyALittleAfterThreeSecondsThenEveryThreeUpToTheCap) {
  auto* s = spawner();
  s->enemyCount = 3;
  frames(145);  // 2.9 s
  EXPECT_EQ(count("Enemy"), 0);
  frames(15);  // a little over 3 s
  EXPECT_EQ(count("Enemy"), 1);
  EXPECT_EQ(count("Drone"), 0) << "copies take the spawner's tag";
  // Now at 310 frames, or 6.2 s: past the second interval but short of the third at 9 s.
  frames(150);
  EXPECT_EQ(count("Enemy"), 2);
  frames(600);
  EXPECT_EQ(count("Enemy"), 3);
  engine.destroyImmediate(engine.findWithTag("Enemy"));
  frames(1);
  EXPECT_EQ(count("Enemy"), 3) << "the interval had long passed: refilled at once";
}

TEST_F(SpawnerTest, HandPlacedEnemiesCountTowardTheCap) {
  auto* s = spawner();
  s->enemyCount = 2;
  for (int i = 0; i < 2; ++i) engine.createObject("Placed")->setTag("Enemy");
  // 8 s covers two intervals, so only the cap of 2, already filled by hand, keeps the spawner
  // idle.
  frames(400);
  EXPECT_EQ(count("Enemy"), 2);
}

// With the spawner at the origin a copy's position is its offset. Radius 1 leaves just -1 and 0 as
// whole-number offsets, so the comparisons can be exact and a +1 would fail. sawMinus keeps the
// test from passing when every offset is 0.
TEST_F(SpawnerTest, OffsetsReachMinusRadiusButNeverPlusRadius) {
  auto* s = spawner({0, 0, 0});
  s->radius = 1;
  s->timeSpawn = 0;
  s->enemyCount = 1000;
  frames(200);
  bool sawMinus = false;
  for (auto* o : engine.findAllWithTag("Enemy")) {
    Vec3 p = o->transform().position();
    EXPECT_TRUE(p.x == -1 || p.x == 0);
    EXPECT_TRUE(p.z == -1 || p.z == 0);
    EXPECT_EQ(p.y, 0);
    sawMinus |= p.x == -1;
  }
  EXPECT_TRUE(sawMinus);
}

TEST_F(SpawnerTest, DisabledStopsWithoutResettingTheTimer) {
  auto* s = spawner();
  s->Enabled = false;
  frames(400);
  EXPECT_EQ(count("Enemy"), 0);
  s->Enabled = true;
  // One frame is far short of the three-second wait, so a copy here means the 8 s spent disabled
  // counted toward it.
  frames(1);
  EXPECT_EQ(count("Enemy"), 1);
}

TEST_F(SpawnerTest, NothingSpawnsWhilePaused) {
  spawner();
  engine.setTimeScale(0);
  frames(400);
  EXPECT_EQ(count("Enemy"), 0);
  engine.setTimeScale(1);
}

TEST_F(SpawnerTest, NoTemplatesWarnsOnceAndNeverCrashes) {
  auto* s = spawner();
  s->Objectman.clear();
  // 20 s spans several intervals, so a warning given at each attempt would be counted more than
  // once.
  frames(1000);
  int warnings = 0;
  for (auto& e : LogRecord::instance().entries())
    warnings += e.text.find("no enemy template") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(SpawnerTest, SimpleSpawnerCountsFramesAndWidensEachCopy) {
  auto* o = engine.createObject("Simple");
  o->transform().setPosition({0, 5, 0});
  auto* s = o->addComponent<Spawner>();
  frames(30);
  EXPECT_EQ(count("Drone"), 0) << "defaults: no template, cap 0";
  s->Objectman = jet;
  s->enemyCount = 2;
  s->timeSpawn = 0;
  // The first copy is due on the tenth frame after the fields are set; the 30 idle frames before
  // must not bring it forward.
  frames(9);
  EXPECT_EQ(count("Drone"), 0);
  frames(1);
  ASSERT_EQ(count("Drone"), 1);
  SceneObject* copy = engine.findWithTag("Drone");
  // The spawner stands at height 5, so the copy starts 20 above it.
  EXPECT_EQ(copy->transform().position().y, 25);
  Vec3 scale = copy->transform().localScale();
  EXPECT_GE(scale.x, 5);
  EXPECT_LE(scale.x, 19);
  EXPECT_EQ(scale.y, 3) << "height and depth take the copy's own x scale";
  frames(10);
  EXPECT_EQ(count("Drone"), 2);
  frames(30);  // at the cap: counting on
  EXPECT_EQ(count("Drone"), 2);
  engine.destroyImmediate(copy);
  frames(1);
  EXPECT_EQ(count("Drone"), 2)
      << "long past the interval: refilled in the first frame below the cap";
}

TEST_F(SpawnerTest, SimpleSpawnerCountsHandPlacedCopiesFromItsFirstFrame) {
  SceneObject* placed = engine.createObject("Placed");
  placed->setTag("Drone");
  auto* s = engine.createObject("Simple")->addComponent<Spawner>();
  // No copy is made before this point, so the cap of 1 can be filled only by the placed object.
  // Once that is destroyed, the one "Drone" counted at the end has to be a spawned copy.
  s->Objectman = jet;
  s->enemyCount = 1;
  frames(40);
  EXPECT_EQ(count("Drone"), 1) << "the hand-placed one fills the cap";
  engine.destroyImmediate(placed);
  frames(1);
  EXPECT_EQ(count("Drone"), 1) << "its place is taken at once";
}

// Counts, intervals and sizes are checked as any field value is: a negative one (or a
// radius of INT32_MIN, which cannot be negated) is refused at load and in scripted runs.
TEST_F(SpawnerTest, FieldsRefuseValuesOutsideTheirRange) {
  struct Case {
    const char* type;
    const char* field;
    nlohmann::json value;
    bool accepted;
  };
  // Both ends of the range are tried: 0 and INT32_MAX pass, -1 and INT32_MIN do not. timeSpawnMax
  // is the exception, as it takes -5.
  const Case cases[] = {
      {"EnemySpawner", "radius", INT32_MIN, false}, {"EnemySpawner", "radius", -1, false},
      {"EnemySpawner", "radius", 0, true},          {"EnemySpawner", "radius", INT32_MAX, true},
      {"EnemySpawner", "enemyCount", -1, false},    {"EnemySpawner", "enemyCount", 1000000, true},
      {"EnemySpawner", "timeSpawn", -0.5, false},   {"EnemySpawner", "timeSpawn", 0, true},
      {"Spawner", "radian", INT32_MIN, false},      {"Spawner", "radian", 20, true},
      {"Spawner", "enemyCount", -3, false},         {"Spawner", "timeSpawnMax", -5, true},
  };
  // Setting a field requires a resolver, but these cases hold plain numbers, so each lookup can
  // answer that there is nothing.
  struct NoReferences : RefResolver {
    std::string checkObject(const std::string&) override { return "none"; }
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    std::string checkComponent(const std::string&, std::type_index) override { return "none"; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override {
      return nullptr;
    }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return nullptr; }
  } resolver;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value.dump());
    const FieldInfo* field = TypeRegistry::global().find(c.type)->field(c.field);
    ASSERT_NE(field, nullptr);
    // The returned text is the verdict: empty means accepted, anything else is the reason for
    // refusal. No component is passed, since only the check matters.
    const std::string error = field->set(nullptr, c.value, resolver);
    EXPECT_EQ(error.empty(), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("expected a number from 0 to"), std::string::npos) << error;
    }
  }
}
