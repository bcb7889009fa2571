/*
 * Presses, releases and clicks UI elements through scripted events, mouse input and touches, then
 * compares the calls they cause with an exact expected sequence. makeButton() ties each button's
 * bindings to a PointerProbe on the same object, and the probes append to the shared g_calls,
 * which SetUp() empties before every test. Input and scripted events are only queued when fed;
 * running a frame delivers them, so the log is read after a frame. UiTouchTest reuses the same
 * fixture and runs its tests once for each way of feeding touches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

using namespace rw;

namespace {

// One log for all probes, so the order of calls between different buttons is recorded as well. It
// outlives the fixture, so entries from one test would leak into the next if SetUp() did not clear
// it.
std::vector<std::string> g_calls;

// Stands for gameplay code that a button's bindings and messages reach.
class PointerProbe : public Behaviour {
 public:
  std::string label;
  // The suffixes keep the two routes apart: "msg" entries come from messages sent to the object,
  // "bind" entries from the UiBinding lists filled in makeButton().
  void OnPointerDown() { g_calls.push_back(label + ":msgDown"); }
  void OnPointerUp() { g_calls.push_back(label + ":msgUp"); }
  void OnPointerEnter() { g_calls.push_back(label + ":enter"); }
  void OnPointerExit() { g_calls.push_back(label + ":exit"); }
  void Pressed() { g_calls.push_back(label + ":bindDown"); }
  void Released() { g_calls.push_back(label + ":bindUp"); }
  void Clicked() { g_calls.push_back(label + ":click"); }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerUiTypes();
  // makeButton() names this type and three of its methods as strings, so the names registered here
  // and those strings have to stay in step.
  RW_REGISTER_TYPE(PointerProbe, Behaviour, [](TypeBuilder<PointerProbe>& t) {
    t.op(RW_MEMBER(OnPointerDown))
        .op(RW_MEMBER(OnPointerUp))
        .op(RW_MEMBER(OnPointerEnter))
        .op(RW_MEMBER(OnPointerExit))
        .op(RW_MEMBER(Pressed))
        .op(RW_MEMBER(Released))
        .op(RW_MEMBER(Clicked));
  });
}

constexpr float kDt = 1.f / 60.f;

class UiPointerTest : public ::testing::Test {
 protected:
  // googletest runs this once for each suite, and UiTouchTest inherits it, so registration has to
  // bear being repeated in one process.
  static void SetUpTestSuite() { registerTypes(); }
  Engine engine;
  // ui and canvas are initialised from engine, so engine must stay declared above them.
  UiSystem& ui = installUi(engine);
  SceneObject* canvas = engine.createObject("Canvas");

  void SetUp() override {
    g_calls.clear();
    canvas->addComponent<Canvas>();
  }

  // A 200 x 100 button centred at (cx, cy) pixels (1280 x 720 screen, scale 1).
  UiButton* makeButton(const std::string& name, Vec2 centre, SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject(name, parent ? parent : canvas);
    auto* r = o->addComponent<UiRect>();
    // With both anchors at the canvas's lower left corner, the offset is simply a position in
    // pixels: centre {300, 300} gives a button over x 200 to 400 and y 250 to 350.
    r->anchorMin = r->anchorMax = {0, 0};
    r->offset = centre;
    r->size = {200, 100};
    o->addComponent<UiImage>();
    auto* probe = o->addComponent<PointerProbe>();
    probe->label = name;
    auto* b = o->addComponent<UiButton>();
    // The bindings point back at the button's own object, so its probe hears a press twice, first
    // through the binding and then as a message. A click is logged through its binding alone.
    b->onPointerDown = {UiBinding{o, "PointerProbe", "Pressed", {}}};
    b->onPointerUp = {UiBinding{o, "PointerProbe", "Released", {}}};
    b->onClick = {UiBinding{o, "PointerProbe", "Clicked", {}}};
    return b;
  }

  // Each call is one frame with one button state, so a full click takes two calls: one with down
  // true, one with down false.
  void mouse(Vec2 p, bool down) {
    engine.input().feedMousePosition(p);
    engine.input().feedMouseButton(0, down);
    engine.frame(kDt);
  }
};

TEST_F(UiPointerTest, ScriptedEventsFireBindingsThenMessagesInOrder) {
  UiButton* b = makeButton("Gas", {300, 300});
  uiPointerEvent(engine, b->object(), PointerEventKind::Down);
  EXPECT_TRUE(g_calls.empty());  // delivered at the start of the next frame
  engine.frame(kDt);
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(b->tint(), b->pressedColor);
  uiPointerEvent(engine, b->object(), PointerEventKind::Up);
  engine.frame(kDt);
  EXPECT_FALSE(b->pressed());
  uiPointerEvent(engine, b->object(), PointerEventKind::Click);
  engine.frame(kDt);
  // The separate Down and Up give the first four entries and no click. The single Click event
  // gives the last five, since it brings its own press and release with it.
  const std::vector<std::string> want = {"Gas:bindDown", "Gas:msgDown",  "Gas:bindUp",
                                         "Gas:msgUp",    "Gas:bindDown", "Gas:msgDown",
                                         "Gas:bindUp",   "Gas:msgUp",    "Gas:click"};
  EXPECT_EQ(g_calls, want);
}

TEST_F(UiPointerTest, NonInteractableOrInactiveElementIgnoresThePointer) {
  UiButton* locked = makeButton("Level5", {300, 300});
  locked->interactable = false;
  UiButton* hidden = makeButton("Hidden", {600, 300});
  hidden->object().setActive(false);
  // The empty log shows that neither bindings nor messages get through, whether the element is
  // locked or inactive.
  for (auto kind : {PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::Click}) {
    uiPointerEvent(engine, locked->object(), kind);
    uiPointerEvent(engine, hidden->object(), kind);
  }
  engine.frame(kDt);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(locked->pressed());
  EXPECT_EQ(locked->tint(), locked->disabledColor);
}

TEST_F(UiPointerTest, MouseClickHitsTheTopmostElement) {
  // Under covers x 540 to 740 and Over x 600 to 800, both at y 310 to 410. So 650 lies in both,
  // 560 in Under alone, and (100, 100) in neither.
  makeButton("Under", {640, 360});
  makeButton("Over", {700, 360});  // later in the tree: on top where they overlap
  mouse({650, 360}, true);
  EXPECT_TRUE(ui.pointerOverUi());
  mouse({650, 360}, false);
  // Over:exit arrives with the release although the mouse has not moved: letting go also ends the
  // hover, which is why pointerOverUi() is false afterwards.
  const std::vector<std::string> want = {"Over:enter",  "Over:bindDown", "Over:msgDown",
                                         "Over:bindUp", "Over:msgUp",    "Over:click",
                                         "Over:exit"};
  EXPECT_EQ(g_calls, want);
  EXPECT_FALSE(ui.pointerOverUi());
  EXPECT_EQ(ui.hitTest(engine, {560, 360})->name(), "Under");
  EXPECT_EQ(ui.hitTest(engine, {100, 100}), nullptr);
}

TEST_F(UiPointerTest, HitTestSkipsInactiveAndNonTargetsAndHonoursSortOrder) {
  UiButton* over = makeButton("Over", {640, 360});
  over->object().setActive(false);
  makeButton("Under", {640, 360});
  SceneObject* picture = engine.createObject("Picture", canvas);
  auto* r = picture->addComponent<UiRect>();
  // Large enough to cover the whole 1280 x 720 screen, so it lies over the tested point and only
  // raycastTarget = false lets the hit test see past it.
  r->size = {2000, 2000};
  picture->addComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(ui.hitTest(engine, {640, 360})->name(), "Under");

  SceneObject* popup = engine.createObject("Popup");
  // Popup is made after Canvas, yet order -1 keeps its button behind; raising it to 1 brings the
  // button to the front. No frame runs in between, so hitTest() has to use the sortOrder current
  // at the call.
  popup->addComponent<Canvas>()->sortOrder = -1;
  makeButton("Behind", {640, 360}, popup);
  EXPECT_EQ(ui.hitTest(engine, {640, 360})->name(), "Under");
  popup->getComponent<Canvas>()->sortOrder = 1;
  EXPECT_EQ(ui.hitTest(engine, {640, 360})->name(), "Behind");
}

TEST_F(UiPointerTest, ReleaseOutsideThePressedButtonIsNoClick) {
  makeButton("Fire", {300, 300});
  mouse({300, 300}, true);
  // The point is outside the button, yet the release still goes to the button that was pressed,
  // followed by the exit. Only the click is dropped.
  mouse({900, 600}, false);
  const std::vector<std::string> want = {"Fire:enter",  "Fire:bindDown", "Fire:msgDown",
                                         "Fire:bindUp", "Fire:msgUp",    "Fire:exit"};
  EXPECT_EQ(g_calls, want);
}

TEST_F(UiPointerTest, ElementWithoutButtonStillGetsMessages) {
  SceneObject* pad = engine.createObject("Pad", canvas);
  pad->addComponent<UiRect>()->size = {100, 100};
  pad->addComponent<UiImage>();
  pad->addComponent<PointerProbe>()->label = "Pad";
  uiPointerEvent(engine, *pad, PointerEventKind::Click);
  engine.frame(kDt);
  // A Click event still unfolds into down and up messages here, but the click itself is a UiButton
  // binding, so without a button nothing logs it.
  const std::vector<std::string> want = {"Pad:msgDown", "Pad:msgUp"};
  EXPECT_EQ(g_calls, want);
}

// Touches reach buttons the two ways a platform gives them: finger by finger (a touch
// screen) or as each frame's whole list (scripts and replays).
enum class TouchFeed { Fingers, Lists };

// Both feeds must satisfy the same expectations, so a test here also checks that the two ways of
// reporting touches are interchangeable.
class UiTouchTest : public UiPointerTest, public ::testing::WithParamInterface<TouchFeed> {
 protected:
  // Applies finger events, then runs one frame; fingers not named stay where they are.
  void fingers(std::initializer_list<std::tuple<int, Vec2, TouchPhase>> events) {
    Input& in = engine.input();
    std::vector<Touch> list;
    for (auto [id, at, phase] : events) {
      if (GetParam() == TouchFeed::Fingers) {
        // A cancelled finger goes through feedFingerUp() like a lifted one; the last argument
        // alone tells them apart, and it decides whether the release may count as a click.
        if (phase == TouchPhase::Began) in.feedFingerDown(id, at);
        if (phase == TouchPhase::Moved) in.feedFingerMove(id, at);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
          in.feedFingerUp(id, at, phase == TouchPhase::Cancelled);
      }
      list.push_back(Touch{id, at, {}, phase});
    }
    // The list is fed once, after the loop, because it stands for the whole frame.
    if (GetParam() == TouchFeed::Lists) in.feedTouches(list);
    engine.frame(kDt);
  }
};

// Buttons centred on kLeft and kRight cover x 200 to 400 and 800 to 1000 at y 150 to 250, so
// kNowhere is on neither.
constexpr Vec2 kLeft{300, 200}, kRight{900, 200}, kNowhere{640, 600};

TEST_P(UiTouchTest, TwoFingersHoldTwoButtonsAndLiftingOneReleasesOnlyItsOwn) {
  UiButton* turn = makeButton("Turn", kLeft);
  UiButton* gas = makeButton("Gas", kRight);
  fingers({{1, kLeft, TouchPhase::Began}});
  fingers({{2, kRight, TouchPhase::Began}});
  EXPECT_TRUE(turn->pressed());
  EXPECT_TRUE(gas->pressed());
  fingers({{2, kRight, TouchPhase::Ended}});
  EXPECT_TRUE(turn->pressed()) << "the other finger still holds its button";
  EXPECT_FALSE(gas->pressed());
  // Nothing is fed during these frames, so the press has to last without fresh events.
  engine.runFrames(5, kDt);
  EXPECT_TRUE(turn->pressed()) << "a finger stays down until it lifts";
  fingers({{1, kLeft, TouchPhase::Ended}});
  EXPECT_FALSE(turn->pressed());
  EXPECT_FALSE(ui.pointerOverUi());
  const std::vector<std::string> want = {
      "Turn:enter",  "Turn:bindDown", "Turn:msgDown", "Gas:enter", "Gas:bindDown",
      "Gas:msgDown", "Gas:bindUp",    "Gas:msgUp",    "Gas:click", "Gas:exit",
      "Turn:bindUp", "Turn:msgUp",    "Turn:click",   "Turn:exit"};
  EXPECT_EQ(g_calls, want);
}

TEST_P(UiTouchTest, AFingerSlidingOffAHoldButtonReleasesItAndPressesNothingElse) {
  UiButton* gas = makeButton("Gas", kRight);
  UiButton* brake = makeButton("Brake", kLeft);
  fingers({{1, kRight, TouchPhase::Began}});
  fingers({{1, kNowhere, TouchPhase::Moved}});
  EXPECT_FALSE(gas->pressed());
  fingers({{1, kLeft, TouchPhase::Moved}});
  EXPECT_FALSE(brake->pressed()) << "a press starts only where a finger touches down";
  fingers({{1, kLeft, TouchPhase::Ended}});
  // Sliding off gives Gas its release and exit but no click. Brake is entered and left without a
  // bindDown, because the finger did not begin there.
  const std::vector<std::string> want = {"Gas:enter", "Gas:bindDown", "Gas:msgDown", "Gas:bindUp",
                                         "Gas:msgUp", "Gas:exit",     "Brake:enter", "Brake:exit"};
  EXPECT_EQ(g_calls, want);
}

TEST_P(UiTouchTest, ACancelledTouchReleasesWithoutAClick) {
  UiButton* fire = makeButton("Fire", kRight);
  fingers({{4, kRight, TouchPhase::Began}});
  fingers({{4, kRight, TouchPhase::Cancelled}});
  EXPECT_FALSE(fire->pressed());
  // The release must still arrive, or the button would stay held after the system takes the touch
  // away; only the click is withheld.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Fire:click"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Fire:bindUp"), 1);
}

TEST_P(UiTouchTest, AButtonUnderTwoFingersIsReleasedByTheLast) {
  UiButton* fire = makeButton("Fire", kRight);
  fingers({{1, kRight, TouchPhase::Began}});
  // 20 pixels to the right is still inside the button, which reaches 100 pixels each side of its
  // centre. The second finger joins the hold without a second bindDown.
  fingers({{2, kRight + Vec2{20, 0}, TouchPhase::Began}});
  fingers({{1, kRight, TouchPhase::Ended}});
  EXPECT_TRUE(fire->pressed());
  fingers({{2, kRight, TouchPhase::Ended}});
  EXPECT_FALSE(fire->pressed());
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Fire:bindDown"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Fire:bindUp"), 1);
}

INSTANTIATE_TEST_SUITE_P(Feeds, UiTouchTest,
                         ::testing::Values(TouchFeed::Fingers, TouchFeed::Lists),
                         [](const auto& info) {
                           // This becomes the end of the test's name, so a failure shows which
                           // feed it came from.
                           return info.param == TouchFeed::Fingers ? "Fingers" : "Lists";
                         });

TEST_F(UiPointerTest, TheMouseAndTouchZeroAreOnePointer) {
  UiButton* b = makeButton("Pause", kRight);
  // The window build reports a mouse press both as the button and as touch 0.
  engine.input().feedFingerDown(0, kRight);
  // The finger was fed without running a frame, so mouse() delivers both reports in the same one.
  // Counted as two pointers they could log two presses; the release below is paired the same way.
  mouse(kRight, true);
  EXPECT_TRUE(b->pressed());
  engine.input().feedFingerUp(0, kRight);
  mouse(kRight, false);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Pause:bindDown"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Pause:click"), 1);
}

}  // namespace
