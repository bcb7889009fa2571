/*
 * Feeds touches, keys, mouse buttons and clicks to PlayerController and watches what reaches the
 * aircraft: ammunition used, roll, throttle and the selected weapon. player() builds an armed
 * aircraft and runs its first frame; after that a test feeds one input state, runs a frame and
 * reads the effect. Two tests use TouchScreenVal alone, feeding the engine's input by hand to
 * trace its drag anchor. Touch y counts from the bottom of the screen, while the on-screen buttons
 * are placed from the top.
 */
#include "AirFixture.h"
#include "aircombat/FlightView.h"
#include "aircombat/PlayerController.h"
#include "platform/input/Input.h"

using namespace rw;
using rw::test::AirFixture;
using rw::test::touch;

namespace {
class PlayerControllerTest : public AirFixture {
 protected:
  // The player's aircraft with one gun that may fire on every frame.
  PlayerController* player() {
    flight = plane("Player");
    auto* gun = engine.createObject("Gun", &flight->object());
    launcher = gun->addComponent<WeaponLauncher>();
    // Each shot creates a bare object, enough for a launch to succeed without a real missile.
    launcher->Missile =
        std::make_shared<CodeTemplate>("Round", [](Engine& e) { return e.createObject("Round"); });
    launcher->FireRate = 0;
    launcher->Ammo = launcher->AmmoMax = 1000;
    // A second, empty rack so weapon cycling has somewhere to go.
    engine.createObject("Rack", &flight->object())->addComponent<WeaponLauncher>();
    // Added after both launchers, so that the controller finds two weapons to cycle through.
    flight->object().addComponent<WeaponController>();
    auto* pc = flight->object().addComponent<PlayerController>();
    frames(1);
    return pc;
  }
  // Counts shots as ammunition used, so the 1000 must match the amount set in player(), and a
  // reload would spoil the count.
  int fired() const { return 1000 - launcher->Ammo; }
  FlightSystem* flight = nullptr;
  WeaponLauncher* launcher = nullptr;
};
}  // namespace

TEST_F(PlayerControllerTest, TouchAreasSplitTheScreenAtTheRoundedDownHalf) {
  struct Case {
    float w;
    float half;
  };
  for (Case c : {Case{1280, 640}, Case{1281, 640}}) {
    // The areas are worked out from the screen when the controller starts, so the size has to be
    // set before it is created.
    screen(c.w, 720);
    auto* pc = engine.createObject("P")->addComponent<PlayerController>();
    frames(1);
    EXPECT_EQ(pc->controllerTouch.AreaTouch, Rect(0, 0, c.half, 620)) << c.w;
    // On a width of 1281 this area covers 640 to 1280, so the last pixel column belongs to neither
    // half.
    EXPECT_EQ(pc->fireTouch.AreaTouch, Rect(c.half, 0, c.half, 720)) << c.w;
    EXPECT_EQ(pc->switchTouch.AreaTouch, Rect(0, 620, c.half, 100)) << c.w;
    EXPECT_EQ(pc->sliceTouch.AreaTouch, Rect(0, 0, c.half, 50)) << c.w;
    EXPECT_EQ(pc->sliceTouch.slideVal, (Vec2{0, 0}));
    engine.destroyImmediate(&pc->object());
  }
}

TEST_F(PlayerControllerTest, ARestingFingerFiresEveryFrameAMovingOneDoesNot) {
  player();
  struct Case {
    TouchPhase phase;
    int shots;
  };
  // x = 1000 lies in the right half, the firing area. Counting from the shots before each case
  // keeps the cases independent.
  for (Case c : {Case{TouchPhase::Began, 1}, Case{TouchPhase::Stationary, 1},
                 Case{TouchPhase::Moved, 0}, Case{TouchPhase::Ended, 0}}) {
    int before = fired();
    touches({touch(0, 1000, 300, c.phase)});
    frames(1);
    EXPECT_EQ(fired() - before, c.shots) << static_cast<int>(c.phase);
  }
}

TEST_F(PlayerControllerTest, DragAnchorJumpsToTheFingerThenClosesHalfTheGapEachFrame) {
  screen(1280, 720);
  // The stick is used without a controller, so each drag() call is exactly one reading and moves
  // the anchor exactly once.
  TouchScreenVal stick(Rect(0, 0, 640, 620));
  auto drag = [&](float x, float y, TouchPhase phase) {
    engine.input().feedTouches({touch(0, x, y, phase)});
    engine.input().beginFrame();
    return stick.OnDragDirection(true);
  };
  EXPECT_EQ(drag(100, 100, TouchPhase::Began), (Vec2{0, 0}));
  // The anchor is kept with y counted from the top: 720 - 100 = 620.
  EXPECT_EQ(stick.controllerPositionTemp, (Vec2{100, 620}));
  EXPECT_EQ(drag(110, 120, TouchPhase::Moved), (Vec2{10, -20})) << "finger up: negative y";
  // The last reading moved the anchor halfway, from (100, 620) to (105, 610), and the finger is at
  // (110, 600), which leaves (5, -10). The next half step leaves (2.5, -5).
  EXPECT_EQ(drag(110, 120, TouchPhase::Stationary), (Vec2{5, -10}));
  EXPECT_EQ(drag(110, 120, TouchPhase::Stationary), (Vec2{2.5f, -5}));
  EXPECT_EQ(drag(700, 120, TouchPhase::Moved), (Vec2{0, 0})) << "outside the area";
}

TEST_F(PlayerControllerTest, TwoFingersShareOneAnchorAndTheLaterOneWins) {
  screen(1280, 720);
  TouchScreenVal stick(Rect(0, 0, 640, 620));
  // Both fingers land in the same area and are handled in order, so the anchor ends at the second
  // one's x of 300.
  engine.input().feedTouches(
      {touch(0, 100, 100, TouchPhase::Began), touch(1, 300, 100, TouchPhase::Began)});
  engine.input().beginFrame();
  stick.OnDragDirection(true);
  EXPECT_EQ(stick.controllerPositionTemp, (Vec2{300, 620}));
  engine.input().feedTouches(
      {touch(0, 110, 100, TouchPhase::Moved), touch(1, 320, 100, TouchPhase::Moved)});
  engine.input().beginFrame();
  // Finger 0 measures against finger 1's anchor (-190) and moves it to 205; finger 1 then
  // measures 320 - 205.
  EXPECT_EQ(stick.OnDragDirection(true), (Vec2{115, 0}));
}

TEST_F(PlayerControllerTest, AnyDragOfAPixelOrMoreSteersAtFullStrength) {
  auto* pc = player();
  struct Case {
    float pixels;
    float roll;  // Lerp(0, clamp(c.x x 5 x 0.7, -2, 2) x 3, 0.02)
  };
  // A drag counts for at most 1: 40 pixels give 1 x 3.5, clamped to 2, then 2 x 3 x 0.02 = 0.12.
  // Half a pixel gives 1.75 x 3 x 0.02 = 0.105.
  for (Case c : {Case{40, 0.12f}, Case{1, 0.12f}, Case{0.5f, 0.105f}}) {
    touches({touch(0, 300, 300, TouchPhase::Began)});
    frames(1);
    // Cleared between the two touches so that the Lerp starts from 0 and the worked value holds.
    flight->roll = 0;
    touches({touch(0, 300 + c.pixels, 300, TouchPhase::Moved)});
    frames(1);
    EXPECT_NEAR(flight->roll, c.roll, 1e-4f) << c.pixels;
  }
  EXPECT_TRUE(pc->Active);
}

TEST_F(PlayerControllerTest, ThrottleStripHoldsItsValueAfterTheFingerLifts) {
  auto* pc = player();
  struct Case {
    float x;
    float throttle;
  };
  // The strip is 640 wide, so x = 320 gives 320 / 640 = 0.5; y = 20 is within its height of 50.
  for (Case c : {Case{640, 1}, Case{0, 0}, Case{320, 0.5f}}) {
    touches({touch(0, c.x, 20, TouchPhase::Began)});
    frames(1);
    EXPECT_FLOAT_EQ(pc->sliceTouch.slideVal.x, c.throttle) << c.x;
  }
  frames(3);  // finger lifted
  EXPECT_FLOAT_EQ(pc->sliceTouch.slideVal.x, 0.5f);
  // Starts from a known speed, so any gain in the next frame comes from the held throttle and not
  // from a finger.
  flight->MoveSpeed = 50;
  frames(1);
  EXPECT_GT(flight->MoveSpeed, 50.f) << "keeps accelerating toward SpeedMax at half throttle";
}

TEST_F(PlayerControllerTest, TopStripOfTheLeftHalfDoesNothing) {
  auto* pc = player();
  // y = 700 is above 620, where the steering area ends, and x = 200 is left of the firing half, so
  // the touch must neither steer, fire nor set the throttle.
  touches({touch(0, 200, 700, TouchPhase::Began)});
  frames(1);
  touches({touch(0, 260, 710, TouchPhase::Moved)});
  frames(1);
  EXPECT_EQ(fired(), 0);
  EXPECT_FLOAT_EQ(flight->roll, 0);
  EXPECT_FLOAT_EQ(pc->sliceTouch.slideVal.x, 0);
}

TEST_F(PlayerControllerTest, InactiveControllerIgnoresInputAndNoWeaponControllerMeansNoFire) {
  auto* pc = player();
  pc->Active = false;
  touches({touch(0, 1000, 300, TouchPhase::Began)});
  frames(1);
  EXPECT_EQ(fired(), 0);
  // Switched on again, so the second zero can only be due to the missing WeaponController.
  pc->Active = true;
  flight->WeaponControl.reset();
  touches({touch(0, 1000, 300, TouchPhase::Began)});
  frames(1);
  EXPECT_EQ(fired(), 0);
}

TEST_F(PlayerControllerTest, OnScreenButtonsDrawAndToggle) {
  auto* pc = player();
  // The buttons are drawn only with this on, and a frame must pass before they can be found or
  // clicked.
  pc->ShowHowto = true;
  frames(1);
  struct Button {
    const char* text;
    float y;
  };
  for (Button b : {Button{"Gyroscope False", 150}, Button{"Change View", 200},
                   Button{"Change Weapons", 250}, Button{"Simple Control False", 300}}) {
    const GuiCommand* c = guiText(b.text);
    ASSERT_NE(c, nullptr) << b.text;
    EXPECT_EQ(c->kind, "button");
    EXPECT_EQ(c->rect, Rect(20, b.y, 200, 40));
  }
  // The middle of the first button: 20 + 200 / 2 and 150 + 40 / 2. The other clicks differ only in
  // y, as the buttons are 50 apart.
  click({120, 170});
  EXPECT_TRUE(pc->Acceleration);
  EXPECT_NE(guiText("Gyroscope True"), nullptr);
  click({120, 170});
  EXPECT_NE(guiText("Gyroscope False"), nullptr);
  click({120, 320});
  EXPECT_TRUE(pc->SimpleControl);
  // With two launchers the selection goes 0, 1, 0; with the gun alone it could not leave 0.
  click({120, 270});
  EXPECT_EQ(flight->WeaponControl->CurrentWeapon, 1);
  click({120, 270});
  EXPECT_EQ(flight->WeaponControl->CurrentWeapon, 0) << "cycling wraps at the number of launchers";
}

TEST_F(PlayerControllerTest, ChangeViewButtonSwitchesTheFlightView) {
  auto* pc = player();
  auto* cam = camera("Chase");
  auto* view = cam->object().addComponent<FlightView>();
  frames(1);
  // Assigned by hand after the view's first frame, so the button acts on exactly this view.
  pc->View = view;
  pc->ShowHowto = true;
  frames(1);
  click({120, 220});
  EXPECT_EQ(view->indexCamera, 0) << "one camera: the switch stays on it";
  EXPECT_TRUE(cam->enabled());
}

TEST_F(PlayerControllerTest, DesktopPlayerTakesOverOnTheirFirstFlightInput) {
  auto* pc = player();
  // Only permits the desktop scheme; desktopInUse stays false until a flight input arrives.
  pc->DesktopControls = true;
  frames(1);
  EXPECT_FALSE(pc->desktopInUse);
  engine.input().feedKey(Key::Escape, true);
  frames(1);
  engine.input().feedKey(Key::Escape, false);
  EXPECT_FALSE(pc->desktopInUse) << "Escape belongs to the pause menu, not to flying";
  touches({touch(0, 1000, 300, TouchPhase::Began)});
  frames(1);
  EXPECT_EQ(fired(), 1) << "until then the touch scheme flies";
  EXPECT_FALSE(pc->desktopInUse);
  // One press has to do both jobs in the same frame: take over the controls and fire.
  engine.input().feedMouseButton(0, true);
  frames(1);
  EXPECT_TRUE(pc->desktopInUse);
  EXPECT_EQ(fired(), 2) << "the left button fires in the desktop scheme";
  // Released first, so a further shot in the next frame could come only from the touch.
  engine.input().feedMouseButton(0, false);
  touches({touch(0, 1000, 300, TouchPhase::Began)});
  frames(1);
  EXPECT_EQ(fired(), 2) << "the desktop scheme stays and reads no touches";
  EXPECT_TRUE(engine.input().cursorLocked());
}

TEST_F(PlayerControllerTest, WithoutTheDesktopSwitchKeysAndMouseDoNothing) {
  auto* pc = player();
  // DesktopControls keeps its default here. Button and key are held over two frames, so neither
  // the press nor the hold may get through.
  engine.input().feedMouseButton(0, true);
  engine.input().feedKey(Key::A, true);
  frames(2);
  EXPECT_FALSE(pc->desktopInUse);
  EXPECT_EQ(fired(), 0);
  EXPECT_FLOAT_EQ(flight->yaw, 0);
}
