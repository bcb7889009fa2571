// The interface laid out for the screen it is on: the canvas's unit, the safe area, buttons
// never under a thumb's size and texts never under their minimum (in points), placements for
// short screens, panels that keep clear of the banner and of what they avoid, and the list of
// what a frame draws as the `ui` read-out shows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCompact.h"
#include "platform/ui/UiFit.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

// Holds an engine with one canvas. Most tests read screenRect straight after changing the screen
// or the tree, without running a frame, so they rely on the layout following the current state.
// Rectangles are in pixels with y up from the bottom of the screen, while offsets and sizes are in
// canvas units.
class UiLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerUiTypes(); }
  void SetUp() override {
    canvasObject = engine.createObject("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
  }
  // The safe area is set on every call, so leaving it out clears the insets of an earlier call.
  void screen(Vec2 pixels, float density = 1, ScreenInsets safe = {}) {
    engine.app().setScreenSize(pixels);
    engine.app().setPixelDensity(density);
    engine.app().setSafeArea(safe);
  }
  // A centred element unless told otherwise.
  UiRect* element(SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size,
                  Vec2 anchor = {0.5f, 0.5f}) {
    SceneObject* o = engine.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    // Equal anchors pin the element to one point of its parent, so size is its whole extent;
    // panel() spreads them to the corners with a zero size, which fills the parent.
    r->anchorMin = r->anchorMax = anchor;
    r->offset = offset;
    r->size = size;
    return r;
  }
  UiRect* panel(const std::string& name) {
    UiRect* p = element(canvasObject, name, {0, 0}, {0, 0});
    p->anchorMin = {0, 0};
    p->anchorMax = {1, 1};
    return p;
  }
  UiRect* button(SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size) {
    UiRect* r = element(parent, name, offset, size);
    r->object().addComponent<UiImage>();
    r->object().addComponent<UiButton>();
    return r;
  }
  static bool overlaps(const Rect& a, const Rect& b) { return uilayout::overlaps(a, b); }
  // Within half a pixel, as the panels fit.
  static bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
           in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
  }

  Engine engine;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// The reference frame of 1280 x 720 units just fits the safe area, in pixels per unit.
TEST_F(UiLayoutTest, TheUnitFitsTheReferenceFrameToTheSafeArea) {
  struct Case {
    Vec2 pixels;
    float density;
    ScreenInsets safe;
    float unit;
  };
  // The unit is the smaller of safe width / 1280 and safe height / 720. In the last case 2532 -
  // 282 = 2250 gives 1.76 and 1170 - 63 = 1107 gives 1.54, so height decides. Density does not
  // enter into it.
  const Case cases[] = {
      {{1280, 720}, 1, {}, 1.f},                           // the desktop as designed
      {{1920, 1080}, 1, {}, 1.5f},                         // a larger window, the same look
      {{844, 390}, 1, {}, 390.f / 720},                    // a phone held sideways: by its height
      {{1024, 768}, 1, {}, 0.8f},                          // a squarer screen: by its width
      {{2532, 1170}, 3, {}, 1170.f / 720},                 // the same phone at three pixels a point
      {{2532, 1170}, 3, {141, 0, 141, 63}, 1107.f / 720},  // its notch and home bar
  };
  for (const Case& c : cases) {
    screen(c.pixels, c.density, c.safe);
    EXPECT_NEAR(canvas->scale(), c.unit, 1e-4f) << c.pixels.x << "x" << c.pixels.y;
  }
}

TEST_F(UiLayoutTest, ElementsKeepToTheSafeAreaAndInsetsThatLeaveNothingAreIgnored) {
  screen({2532, 1170}, 3, {141, 0, 141, 63});
  UiRect* corner = element(canvasObject, "Corner", {10, 10}, {100, 100}, {0, 0});
  // With anchor and pivot both at the bottom left, the rectangle's origin is the inset plus the
  // offset alone: 141 + 10 * 1.5375 = 156.4 pixels across.
  corner->pivot = {0, 0};
  const float unit = canvas->scale();
  EXPECT_NEAR(corner->screenRect().x, 141 + 10 * unit, 1e-3f);
  EXPECT_NEAR(corner->screenRect().y, 63 + 10 * unit, 1e-3f);
  // The insets add up to 1000 pixels on a screen 800 wide, so no width would be left.
  screen({800, 400}, 1, {500, 0, 500, 0});
  EXPECT_NEAR(corner->screenRect().x, 10 * canvas->scale(), 1e-3f) << "the whole screen";
}

TEST_F(UiLayoutTest, AButtonIsNeverSmallerThanAThumbAndAPictureKeepsItsSize) {
  screen({568, 320});  // a unit of 0.44: 60 units are 26.6 pixels
  UiRect* small = button(canvasObject, "Small", {100, 0}, {60, 60});
  UiRect* picture = element(canvasObject, "Picture", {-100, 0}, {60, 60});
  picture->object().addComponent<UiImage>();
  const Rect b = small->screenRect();
  EXPECT_FLOAT_EQ(b.width, 44);
  EXPECT_FLOAT_EQ(b.height, 44);
  EXPECT_NEAR(b.x + b.width / 2, 284 + 100 * canvas->scale(), 1e-3f) << "grown about its middle";
  EXPECT_NEAR(picture->screenRect().width, 60 * canvas->scale(), 1e-3f);
  // At three pixels a point a thumb is 132 pixels; a canvas may ask for more.
  screen({1704, 960}, 3);
  // The unit is about 1.33 here, so 60 units come to about 80 pixels and the minimum of 44 * 3
  // still wins.
  EXPECT_FLOAT_EQ(small->screenRect().width, 132);
  canvas->touchSize = 48;
  EXPECT_FLOAT_EQ(small->screenRect().height, 144);
  small->object().getComponent<UiButton>()->setEnabled(false);
  EXPECT_NEAR(small->screenRect().width, 60 * canvas->scale(), 1e-3f) << "a switched-off button";
}

TEST_F(UiLayoutTest, TextsAreNeverSmallerThanTheirMinimumInPoints) {
  UiText text;
  text.fontSize = 20;
  EXPECT_FLOAT_EQ(uilayout::textPixels(text, 1, 1), 20) << "a roomy screen keeps its size";
  // 20 * 0.42 = 8.4 pixels, which is raised to the default minimum of 11 points.
  EXPECT_FLOAT_EQ(uilayout::textPixels(text, 0.42f, 1), 11) << "a caption";
  text.minFontSize = 14;
  EXPECT_FLOAT_EQ(uilayout::textPixels(text, 0.42f, 1), 14) << "a value";
  // The size by the unit is 20 * 1.2 = 24 pixels, but 14 points at density 3 need 42.
  EXPECT_FLOAT_EQ(uilayout::textPixels(text, 1.2f, 3), 42) << "in points, at three pixels each";
}

TEST_F(UiLayoutTest, AShortScreenTakesTheCompactPlacement) {
  UiRect* e = element(canvasObject, "E", {0, 200}, {100, 50});
  auto* compact = e->object().addComponent<UiCompact>();
  // The compact placement sits exactly in the bottom-left corner, which the normal one never
  // reaches on these screens, so an origin of (0, 0) tells which one was used.
  compact->anchorMin = compact->anchorMax = {0, 0};
  compact->pivot = {0, 0};
  compact->offset = {0, 0};
  compact->size = {100, 50};
  struct Case {
    Vec2 pixels;
    float density;
    bool compact;
  };
  // Shortness goes by height in points: 1170 pixels at density 3 are 390 points and count as
  // short, while 600 pixels at density 1 do not.
  for (const Case& c : {Case{{1280, 720}, 1, false}, Case{{844, 390}, 1, true},
                        Case{{2532, 1170}, 3, true}, Case{{1024, 600}, 1, false}}) {
    screen(c.pixels, c.density);
    const Rect r = e->screenRect();
    EXPECT_EQ(r.x == 0 && r.y == 0, c.compact) << c.pixels.x << "x" << c.pixels.y;
  }
  canvas->compactBelow = 300;
  screen({844, 390});
  EXPECT_GT(e->screenRect().y, 0) << "the canvas says what is short";
}

TEST_F(UiLayoutTest, APanelClearOfEverythingIsLaidOutAsDesigned) {
  screen({1280, 720});
  UiRect* p = panel("Panel");
  p->object().addComponent<UiFit>();
  UiRect* b = button(&p->object(), "Button", {-380, -270}, {330, 100});
  // The banner spans x 480 to 800 and y 0 to 50. The button spans x 95 to 425 and y 40 to 140, so
  // they share heights but never touch, and nothing moves.
  engine.app().setKeptAreas([] { return std::vector<Rect>{{480, 0, 320, 50}}; });
  EXPECT_EQ(b->screenRect(), (Rect{95, 40, 330, 100}));
}

TEST_F(UiLayoutTest, APanelMovesItsContentOffTheBannerAndShrinksItToFit) {
  // The unit is 300 / 720 = 0.417. As designed, the two buttons reach from about y 24 to 276, some
  // 252 pixels, but only 244 are left above the banner and its margin, so moving alone is not
  // enough.
  screen({844, 300});
  UiRect* p = panel("Panel");
  p->object().addComponent<UiFit>();
  UiRect* top = button(&p->object(), "Top", {0, 250}, {400, 100});
  UiRect* bottom = button(&p->object(), "Bottom", {0, -250}, {400, 100});
  const Rect banner{262, 0, 320, 50};
  engine.app().setKeptAreas([&] { return std::vector<Rect>{banner}; });
  const Rect t = top->screenRect(), b = bottom->screenRect();
  EXPECT_FALSE(overlaps(b, banner));
  EXPECT_GE(b.y, 50 + 6 - 0.5f) << "the panel's margin above the banner";
  EXPECT_TRUE(inside(t, {0, 0, 844, 300}));
  EXPECT_LT(t.width, 400 * canvas->scale()) << "scaled to fit the room left";
  EXPECT_FLOAT_EQ(t.height, 44) << "but never under a thumb";
  // With the banner gone the content is where it was designed (grown to 44 pixels).
  engine.app().setKeptAreas({});
  // The designed middle is 150 - 250 * 0.417 = 45.8, and half of the 44-pixel height below it
  // gives about 23.8.
  EXPECT_NEAR(bottom->screenRect().y, 150 - 250 * canvas->scale() - 22, 1e-3f);
}

TEST_F(UiLayoutTest, APanelKeepsItsTextsAndButtonsClearOfWhatItAvoids) {
  screen({1280, 720});
  // Centred 86 above the bottom edge and 150 high, it covers y 11 to 161 and x 490 to 790.
  UiRect* promo = element(canvasObject, "Promo", {0, 86}, {300, 150}, {0.5f, 0});
  UiRect* p = panel("Panel");
  auto* fit = p->object().addComponent<UiFit>();
  fit->avoid.push_back(&promo->object());
  // A card whose rim passes under the promotion is no reason to move.
  UiRect* card = element(&p->object(), "Card", {0, 40}, {620, 500});
  card->object().addComponent<UiImage>();
  // The card starts at y 150, so it overlaps the promotion by 11 pixels and still stays put. This
  // is checked before the button is added, as the button makes the panel move its content.
  EXPECT_EQ(card->screenRect(), (Rect{330, 150, 620, 500}));
  UiRect* b = button(&p->object(), "Button", {0, -200}, {300, 80});
  EXPECT_FALSE(overlaps(b->screenRect(), promo->screenRect()));
  // The button was designed for y 120 to 200, across the promotion's top at 161; it has to end up
  // above that plus the margin of 6.
  EXPECT_GE(b->screenRect().y, 11 + 150 + 6 - 0.01f);
}

TEST_F(UiLayoutTest, WhatAPanelSkipsIsNotItsContent) {
  screen({1280, 720});
  UiRect* p = panel("Panel");
  auto* fit = p->object().addComponent<UiFit>();
  // Its middle lies at x 640 + 2000 = 2640, far beyond the 1280-pixel screen, so while it counts
  // as content the panel shifts everything to bring it in.
  UiRect* wanderer = element(&p->object(), "Arrow", {2000, 0}, {80, 80});
  UiRect* b = button(&p->object(), "Button", {0, 0}, {200, 80});
  EXPECT_NE(b->screenRect(), (Rect{540, 320, 200, 80})) << "an element off the panel moves it";
  fit->skip.push_back(&wanderer->object());
  EXPECT_EQ(b->screenRect(), (Rect{540, 320, 200, 80}));
}

TEST_F(UiLayoutTest, TheFramesListIsWhatTheUiReadOutShows) {
  installUi(engine);
  screen({844, 390});
  UiRect* p = panel("Panel");
  UiRect* b = button(&p->object(), "Play", {0, 0}, {60, 60});
  UiRect* label = element(&b->object(), "Label", {0, 0}, {0, 0});
  label->anchorMin = {0, 0};
  label->anchorMax = {1, 1};
  label->object().addComponent<UiText>()->text = "Play";
  element(&p->object(), "Empty", {0, 100}, {50, 50})->object().addComponent<UiText>();
  UiRect* hidden = button(&p->object(), "Hidden", {0, -100}, {50, 50});
  hidden->object().setActive(false);
  const ProbeFn* probe = findProbe("ui");
  ASSERT_NE(probe, nullptr);
  engine.frame(kDt);
  EXPECT_TRUE((*probe)(engine).empty()) << "nothing is listed while nobody reads it";
  // Listing is off until asked for, and the list is filled as a frame is drawn, so another frame
  // has to run before the probe is read.
  engine.subsystem<UiSystem>()->listDrawn(true);
  engine.frame(kDt);
  const nlohmann::json ui = (*probe)(engine);
  // Just the button and its label are listed: the panel draws nothing itself, the "Empty" text was
  // given no text, and the hidden button is inactive. The parent comes before its child.
  ASSERT_EQ(ui.size(), 2u) << ui.dump();
  EXPECT_EQ(ui[0]["path"], "/Canvas/Panel/Play");
  EXPECT_EQ(ui[0]["button"], true);
  // The button has no text of its own; the height is reported on the label's entry.
  EXPECT_TRUE(ui[0]["textHeight"].is_null());
  const Rect r = b->screenRect();
  // The read-out measures y from the top, so the rectangle's upper edge, r.y + r.height, is taken
  // from the screen height of 390.
  EXPECT_EQ(ui[0]["rect"], (nlohmann::json{r.x, 390 - r.y - r.height, r.width, r.height}))
      << "pixels, y down";
  EXPECT_EQ(ui[1]["path"], "/Canvas/Panel/Play/Label");
  EXPECT_EQ(ui[1]["button"], false);
  EXPECT_FLOAT_EQ(ui[1]["textHeight"].get<float>(), 13);  // 24 units at 0.54: 13 pixels
}

}  // namespace
}  // namespace rw::test
