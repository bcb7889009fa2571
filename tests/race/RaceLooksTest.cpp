// The race's looks that code carries: the speedometer needle shown at its transform's
// turn, and each level's sky given to the race camera.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "race/DialNeedle.h"
#include "race/LevelSky.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

// A 4 x 16 needle picture: opaque white, pointing up from the centre.
std::shared_ptr<Sprite> needlePicture() {
  auto texture = Texture::solid("needle", 4, 16, Color::white());
  auto sprite = std::make_shared<Sprite>("needle");
  sprite->texture = texture;
  return sprite;
}

class DialNeedleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    SceneObject* o = engine.createObject("Needle");
    image = o->addComponent<UiImage>();
    needle = o->addComponent<DialNeedle>();
    needle->needle = needlePicture();
    LogRecord::instance().takeNew();
  }
  void turn(float degrees) {
    needle->transform().setRotation(Quat::angleAxis(degrees, Vec3(0, 0, 1)));
    engine.frame(kDt);
  }
  // Opacity of the shown picture at a point given from its centre.
  float alphaAt(int dx, int dy) const {
    const Texture& t = *needle->picture();
    return t.pixel(t.width / 2 + dx, t.height / 2 + dy).a;
  }
  Engine engine;
  UiImage* image = nullptr;
  DialNeedle* needle = nullptr;
};

TEST_F(DialNeedleTest, ShowsASquarePictureOfItsOwnOnTheImage) {
  engine.frame(kDt);
  ASSERT_NE(needle->picture(), nullptr);
  EXPECT_EQ(needle->picture()->width, 16);
  EXPECT_EQ(needle->picture()->height, 16);
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->texture, needle->picture());
}

TEST_F(DialNeedleTest, TheNeedlePointsWhereTheTransformTurnsIt) {
  struct Case {
    float degrees;
    int tipX, tipY;  // a point along the needle, from the centre
  };
  // 0 is up; the dial's positive turns go counter-clockwise on the screen.
  const Case cases[] = {{0, 0, 6}, {90, -6, 0}, {-90, 6, 0}, {179, 0, -7}};
  for (const Case& c : cases) {
    turn(c.degrees);
    EXPECT_NEAR(needle->shownAngle(), c.degrees, 0.01f) << c.degrees;
    EXPECT_GT(alphaAt(c.tipX, c.tipY), 0.5f) << c.degrees;
    // A quarter turn away from the needle the picture is clear.
    EXPECT_LT(alphaAt(c.tipY, -c.tipX), 0.5f) << c.degrees;
  }
}

TEST_F(DialNeedleTest, RepaintsOnlyWhenTheAngleMoved) {
  turn(30);
  const uint64_t painted = needle->picture()->revision;
  turn(30.2f);
  EXPECT_EQ(needle->picture()->revision, painted);
  turn(40);
  EXPECT_GT(needle->picture()->revision, painted);
}

TEST_F(DialNeedleTest, WithoutAPictureItWarnsAndLeavesTheImageAlone) {
  needle->needle = nullptr;
  engine.frame(kDt);
  EXPECT_EQ(needle->picture(), nullptr);
  EXPECT_EQ(image->sprite, nullptr);
  bool warned = false;
  for (const LogEntry& e : LogRecord::instance().takeNew())
    warned |= e.level == LogLevel::Warning && e.text.find("DialNeedle") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST(LevelSkyTest, GivesTheMainCameraItsSkyColour) {
  LogRecord::instance().setEcho(false);
  Engine engine;
  SceneObject* cam = engine.createObject("MainCamera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  auto* sky = engine.createObject("Sun")->addComponent<LevelSky>();
  sky->background = Color{0.9f, 0.5f, 0.4f, 1};
  engine.frame(kDt);
  EXPECT_EQ(camera->background.r, 0.9f);
  EXPECT_EQ(camera->background.g, 0.5f);
  EXPECT_EQ(camera->background.b, 0.4f);
}

}  // namespace
}  // namespace rw::test
