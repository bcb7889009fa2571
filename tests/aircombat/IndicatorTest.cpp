/*
 * Checks where and when Indicator draws target markers and crosshairs, using the recorded GUI
 * texture commands. build() makes an aircraft with a disabled cockpit camera and a separate main
 * camera; a test places tagged targets, moves or switches cameras, runs a frame and filters the
 * commands by picture name. Expected marker positions come from the camera's own projection, and
 * crosshair positions from the screen halves plus an offset.
 */
#include <cmath>

#include "AirFixture.h"
#include "aircombat/Indicator.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
// Fills an opaque white picture of the given size; the name is what markers() later searches for.
std::shared_ptr<Texture> picture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture>(name);
  t->width = w;
  t->height = h;
  t->rgba().assign(static_cast<size_t>(w * h * 4), 255);
  return t;
}

class IndicatorTest : public AirFixture {
 protected:
  // The player's aircraft at the origin facing +Z, with a main camera on its nose.
  void build() {
    aircraft = engine.createObject("Player");
    cockpit = camera("Cockpit", aircraft);
    // Switched off before the Indicator is added, so the gathering of cockpit cameras has to
    // include disabled ones.
    cockpit->setEnabled(false);
    indicator = aircraft->addComponent<Indicator>();
    indicator->TargetTag = {"Enemy", "Ground"};
    // Pictures pair with TargetTag by index: MarkA belongs to Enemy and MarkB to Ground.
    indicator->NavTexture = {picture("MarkA", 33, 33), picture("MarkB", 20, 10)};
    indicator->Crosshair = picture("Cross", 64, 31);
    indicator->Crosshair_in = picture("CrossIn", 40, 40);
    // The two offsets differ, so using the wrong one for a crosshair would show in its rectangle.
    indicator->CrosshairOffset = {5, -7};
    indicator->CrosshairOffset_in = {0, 12};
    eye = camera("Eye", nullptr, true);
    frames(1);
  }
  // The target stays in the scene until the test destroys it, so loops over cases remove theirs
  // before the next one.
  SceneObject* target(Vec3 at, const std::string& tag = "Enemy") {
    auto* o = engine.createObject("T");
    o->setTag(tag);
    o->transform().setPosition(at);
    return o;
  }
  // Returns copies, so a result can still be read after another frame has replaced the recorded
  // commands.
  std::vector<GuiCommand> markers(const std::string& name) const {
    std::vector<GuiCommand> out;
    for (auto& c : gui())
      if (c.kind == "texture" && c.texture == name) out.push_back(c);
    return out;
  }
  SceneObject* aircraft = nullptr;
  Camera* cockpit = nullptr;
  Camera* eye = nullptr;
  Indicator* indicator = nullptr;
};
}  // namespace

TEST_F(IndicatorTest, CockpitCamerasAreGatheredAtCreation) {
  build();
  // The main camera does not sit below the aircraft, so it must not be counted.
  ASSERT_EQ(indicator->CockpitCamera.size(), 1u);
  EXPECT_EQ(indicator->CockpitCamera[0].get(), cockpit);
  EXPECT_EQ(indicator->CurrentCamera.get(), eye);
}

TEST_F(IndicatorTest, MarkerNeedsTheTargetCloserThanSightDistance) {
  build();
  struct Case {
    float distance;
    size_t marks;
  };
  // The target is straight ahead, so distance alone decides; at exactly 800 the marker is already
  // gone.
  for (Case c : {Case{799, 1}, Case{800, 0}}) {
    auto* t = target({0, 0, c.distance});
    frames(1);
    EXPECT_EQ(markers("MarkA").size(), c.marks) << c.distance;
    engine.destroyImmediate(t);
  }
}

TEST_F(IndicatorTest, MarkerNeedsTheTargetInsideTheNoseConeAndTheCameraCone) {
  build();
  // The camera looks along +Z from behind; the nose cone is dot 0.7, the camera's 0.5.
  eye->transform().setPosition({0, 0, -1000});
  struct Case {
    float noseDot;
    size_t marks;
  };
  for (Case c : {Case{0.71f, 1}, Case{0.69f, 0}}) {
    // Completes a unit vector whose dot with +Z is the wanted value: 0.71 gives a side of about
    // 0.704, and the factor 100 then puts the target 100 units away.
    float side = std::sqrt(1 - c.noseDot * c.noseDot);
    auto* t = target(Vec3{side, 0, c.noseDot} * 100);
    frames(1);
    EXPECT_EQ(markers("MarkA").size(), c.marks) << c.noseDot;
    engine.destroyImmediate(t);
  }
  eye->transform().setPosition({0, 0, 0});
  // In this loop noseDot holds the dot with the camera's axis, as the nose itself points straight
  // at the target.
  for (Case c : {Case{0.51f, 1}, Case{0.49f, 0}}) {
    // Nose turned toward the target so only the camera's cone decides.
    float side = std::sqrt(1 - c.noseDot * c.noseDot);
    Vec3 at = Vec3{side, 0, c.noseDot} * 100;
    aircraft->transform().setRotation(Quat::lookRotation(at));
    auto* t = target(at);
    frames(1);
    EXPECT_EQ(markers("MarkA").size(), c.marks) << "camera " << c.noseDot;
    engine.destroyImmediate(t);
  }
}

TEST_F(IndicatorTest, EachTagGetsItsOwnPictureAtItsOwnSizeCentredOnTheTarget) {
  build();
  target({0, 0, 300}, "Enemy");
  target({0, 0, 400}, "Ground");
  frames(1);
  auto a = markers("MarkA"), b = markers("MarkB");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  Vec3 s = eye->worldToScreenPoint({0, 0, 300});
  // A 33-pixel picture is offset by 16, not 16.5.
  EXPECT_EQ(a[0].rect, Rect(s.x - 16, (720 - s.y) - 16, 33, 33));
  EXPECT_EQ(b[0].rect.width, 20);
  EXPECT_EQ(b[0].rect.height, 10);
  EXPECT_FLOAT_EQ(a[0].color.a, 0.7f);
}

TEST_F(IndicatorTest, MarkersFollowTheCameraThePlayerLooksThrough) {
  build();
  // Moves the cockpit camera off the axis; otherwise both cameras could project the target to the
  // same point and a marker drawn for the wrong one would pass.
  cockpit->transform().setLocalPosition({40, 10, 0});
  target({0, 0, 300});
  // The view switch as the flight view makes it: the chase camera off, the cockpit on.
  eye->setEnabled(false);
  cockpit->setEnabled(true);
  frames(1);
  EXPECT_EQ(indicator->CurrentCamera.get(), cockpit);
  auto marks = markers("MarkA");
  ASSERT_EQ(marks.size(), 1u);
  Vec3 s = cockpit->worldToScreenPoint({0, 0, 300});
  EXPECT_EQ(marks[0].rect, Rect(s.x - 16, (720 - s.y) - 16, 33, 33));
  EXPECT_NE(s.x, eye->worldToScreenPoint({0, 0, 300}).x) << "the two views differ";
  cockpit->setEnabled(false);
  eye->setEnabled(true);
  frames(1);
  EXPECT_EQ(indicator->CurrentCamera.get(), eye) << "and back";
}

TEST_F(IndicatorTest, CrosshairFollowsTheCockpitCameraSwitch) {
  build();
  frames(1);
  auto third = markers("Cross");
  ASSERT_EQ(third.size(), 1u);
  // Whole-number halves of 64 and 31 are 32 and 15, so the picture starts at (613, 338).
  EXPECT_EQ(third[0].rect, Rect(5 + (640 - 32), -7 + (360 - 15), 64, 31));
  // The main camera stays on, so an enabled cockpit camera is enough to change the mode.
  cockpit->setEnabled(true);
  frames(1);
  EXPECT_EQ(indicator->Mode, NavMode::Cockpit);
  auto in = markers("CrossIn");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].rect, Rect(640 - 20, 12 + (360 - 20), 40, 40));
  EXPECT_TRUE(markers("Cross").empty());
  cockpit->setEnabled(false);
  frames(1);
  EXPECT_EQ(markers("Cross").size(), 1u);
}

TEST_F(IndicatorTest, OddScreenUsesWholePixelHalves) {
  // Set before build(), whose frame already draws at this size. 1281 and 721 halve to 640 and 360,
  // so the crosshair lands where it does on a 1280 by 720 screen.
  screen(1281, 721);
  build();
  frames(1);
  auto third = markers("Cross");
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].rect.x, 5 + (640 - 32));
  EXPECT_EQ(third[0].rect.y, -7 + (360 - 15));
}

TEST_F(IndicatorTest, ShowOffHidesCrosshairAndMarkers) {
  build();
  // A target in plain view makes sure a marker would be drawn if Show were ignored.
  target({0, 0, 300});
  indicator->Show = false;
  frames(1);
  EXPECT_TRUE(gui().empty());
  indicator->Show = true;
  frames(1);
  EXPECT_FALSE(gui().empty());
}

TEST_F(IndicatorTest, ATagWithoutAPictureIsSkippedWithOneWarning) {
  build();
  // Leaves Ground, the second tag, without a picture, while Enemy keeps its own and must still be
  // marked.
  indicator->NavTexture.resize(1);
  target({0, 0, 300}, "Ground");
  target({0, 0, 200}, "Enemy");
  frames(3);
  EXPECT_EQ(markers("MarkA").size(), 1u);
  int warnings = 0;
  // Each of the three frames meets the missing picture, yet only one entry may be logged; a
  // matching entry adds true, which counts as 1.
  for (auto& e : LogRecord::instance().entries())
    warnings +=
        e.level == LogLevel::Warning && e.text.find("no marker picture") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(IndicatorTest, NoCameraStillDrawsTheCrosshair) {
  // Set up by hand because build() would add cameras. Markers need a camera to project the target,
  // while the crosshair needs only the screen size.
  aircraft = engine.createObject("Player");
  indicator = aircraft->addComponent<Indicator>();
  indicator->TargetTag = {"Enemy"};
  indicator->NavTexture = {picture("MarkA", 33, 33)};
  indicator->Crosshair = picture("Cross", 64, 31);
  target({0, 0, 300});
  frames(2);
  EXPECT_EQ(markers("Cross").size(), 1u);
  EXPECT_TRUE(markers("MarkA").empty());
}
