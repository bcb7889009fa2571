/*
 * Checks how UiRect turns anchors, pivot, offset and size into screen pixels, with the origin at
 * the bottom left and y growing upwards. A canvas is 720 units high whatever the screen, so the
 * scale is the screen height divided by 720. The Case table runs through one test body that reads
 * screenRect(); two separate tests cover a rectangle inside another and the turned corners from
 * screenQuad(). Each sets the screen size before it reads a rectangle, as the result depends on
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"

using namespace rw;

namespace {

// screen and want are in pixels, offset and size in canvas units. Where the two anchors meet, the
// pivot lands on the anchor plus the offset: for "centred", x = 640 - 0.5 * 200 = 540 and y = 360
// - 0.5 * 50 = 335. Where they differ, size is added to the span between them, so a negative size
// insets. The rows are filled by position, so the order of the fields matters.
struct Case {
  // Also becomes the test's name, so two rows must still differ once their punctuation is
  // replaced.
  const char* what;
  Vec2 screen;
  Vec2 anchorMin, anchorMax, pivot, offset, size;
  Rect want;
};

class UiRectTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { registerUiTypes(); }
};

TEST_P(UiRectTest, ScreenRectScalesTheCanvasByHeight) {
  const Case& c = GetParam();
  Engine engine;
  engine.app().setScreenSize(c.screen);
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  canvas->addComponent<UiRect>();
  SceneObject* panel = engine.createObject("Panel", canvas);
  auto* r = panel->addComponent<UiRect>();
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->offset = c.offset;
  r->size = c.size;
  Rect got = r->screenRect();
  // Scale and anchor fractions are multiplied as floats, so the comparison allows a small rounding
  // error.
  EXPECT_NEAR(got.x, c.want.x, 1e-3f);
  EXPECT_NEAR(got.y, c.want.y, 1e-3f);
  EXPECT_NEAR(got.width, c.want.width, 1e-3f);
  EXPECT_NEAR(got.height, c.want.height, 1e-3f);
}

// At 1920 x 1080 the scale is 1.5: offset 100 becomes 150 and size 200 x 50 becomes 300 x 75. At
// 1600 x 720 it stays 1 and the canvas just grows wider, so the top right panel starts at 1600 -
// 100 = 1500. The inset strip is 1600 - 40 = 1560 wide, and its centred pivot leaves 20 on the
// left.
INSTANTIATE_TEST_SUITE_P(Layouts, UiRectTest,
                         ::testing::Values(Case{"centred",
                                                {1280, 720},
                                                {.5f, .5f},
                                                {.5f, .5f},
                                                {.5f, .5f},
                                                {0, 0},
                                                {200, 50},
                                                {540, 335, 200, 50}},
                                           Case{"stretched full",
                                                {1280, 720},
                                                {0, 0},
                                                {1, 1},
                                                {.5f, .5f},
                                                {0, 0},
                                                {0, 0},
                                                {0, 0, 1280, 720}},
                                           Case{"top-left corner",
                                                {1280, 720},
                                                {0, 1},
                                                {0, 1},
                                                {0, 1},
                                                {20, -20},
                                                {100, 40},
                                                {20, 660, 100, 40}},
                                           Case{"bottom-right, pivot corner",
                                                {1280, 720},
                                                {1, 0},
                                                {1, 0},
                                                {1, 0},
                                                {-10, 10},
                                                {100, 40},
                                                {1170, 10, 100, 40}},
                                           Case{"1080p scales by 1.5",
                                                {1920, 1080},
                                                {.5f, .5f},
                                                {.5f, .5f},
                                                {.5f, .5f},
                                                {100, 0},
                                                {200, 50},
                                                {960 + 150 - 150, 540 - 37.5f, 300, 75}},
                                           Case{"wide screen keeps height",
                                                {1600, 720},
                                                {1, 1},
                                                {1, 1},
                                                {1, 1},
                                                {0, 0},
                                                {100, 100},
                                                {1500, 620, 100, 100}},
                                           Case{"stretched strip with inset",
                                                {1600, 720},
                                                {0, 0},
                                                {1, 0},
                                                {.5f, 0},
                                                {0, 0},
                                                {-40, 60},
                                                {20, 0, 1560, 60}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n = info.param.what;
                           // googletest accepts only letters, digits and underscores in these
                           // names, so "1080p scales by 1.5" becomes "1080p_scales_by_1_5". The
                           // cast is needed because isalnum() is undefined for negative char
                           // values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(UiRectNesting, ChildAnchorsWithinItsParentRect) {
  registerUiTypes();
  Engine engine;
  engine.app().setScreenSize({1920, 1080});
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* panel = engine.createObject("Panel", canvas);
  auto* p = panel->addComponent<UiRect>();
  p->size = {400, 200};  // 600 x 300 pixels, centred: (660, 390)
  SceneObject* button = engine.createObject("Button", panel);
  auto* b = button->addComponent<UiRect>();
  // Anchored along the panel's whole bottom edge: a width of 0 adds nothing to the 600 pixel span,
  // and a height of 40 scales by 1.5 to 60. The bottom pivot keeps the button's lower edge on the
  // panel's, at y 390.
  b->anchorMin = {0, 0};
  b->anchorMax = {1, 0};
  b->pivot = {0.5f, 0};
  b->size = {0, 40};
  EXPECT_EQ(b->screenRect(), (Rect{660, 390, 600, 60}));
}

// A needle 20 x 100 pixels turning about a pivot 10 pixels above its bottom edge, as the
// speedometer's needle turns with its object.
TEST(UiRectTurning, TheQuadTurnsAboutThePivotCounterClockwiseForPositiveTurns) {
  registerUiTypes();
  Engine engine;
  engine.app().setScreenSize({1280, 720});
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* needle = engine.createObject("Needle", canvas);
  auto* r = needle->addComponent<UiRect>();
  r->size = {20, 100};
  r->pivot = {0.5f, 0.1f};  // at (640, 360): the rectangle is (630, 350, 20, 100)
  struct Turn {
    float degrees;
    Vec2 tip;  // where the middle of the top edge goes
  };
  // The tip rests 90 pixels above the pivot at (640, 360). A turn of 90 degrees swings it to the
  // left, to x = 640 - 90 = 550, and -90 swings it to the right, to 730.
  const Turn turns[] = {{0, {640, 450}}, {90, {550, 360}}, {-90, {730, 360}}, {180, {640, 270}}};
  for (const Turn& t : turns) {
    needle->transform().setRotation(Quat::angleAxis(t.degrees, Vec3(0, 0, 1)));
    const auto q = r->screenQuad();
    // Corners 0 and 2 are the lower left and upper right, as the last checks of this test show, so
    // 2 and 3 are the ends of the top edge and 0 to 2 is a diagonal.
    const Vec2 tip = (q[2] + q[3]) * 0.5f;
    EXPECT_NEAR(tip.x, t.tip.x, 1e-3f) << t.degrees;
    EXPECT_NEAR(tip.y, t.tip.y, 1e-3f) << t.degrees;
    EXPECT_NEAR(Vec2::distance(q[0], q[2]), std::sqrt(20.f * 20.f + 100.f * 100.f), 1e-3f)
        << "the quad keeps its size";
  }
  // Each rotation is set outright, not added to the one before, so identity brings the quad back
  // to the plain rectangle.
  needle->transform().setRotation(Quat::identity());
  const auto q = r->screenQuad();
  EXPECT_EQ(q[0], (Vec2{630, 350}));
  EXPECT_EQ(q[2], (Vec2{650, 450}));
}

}  // namespace
