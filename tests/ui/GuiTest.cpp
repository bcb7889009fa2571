#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiModule.h"

using namespace rw;

namespace {

constexpr float kDt = 1.f / 60.f;

// A pause screen in miniature: a title, a tinted logo and a button that counts clicks
// in whichever pass sees them.
class PauseScreen : public Behaviour {
 public:
  int clicks = 0;
  int passes = 0;
  std::shared_ptr<Texture> logo;
  void onGui() override {
    ++passes;
    // A reference into the skin itself, so the two edits below change the skin for later frames
    // too. The last test relies on this.
    GuiStyle& label = Gui::currentSkin().label;
    label.alignment = "middle-center";
    label.fontSize = 30;
    Gui::label({0, 370, 1280, 30}, "Pause");
    // The colour applies to the draws that follow it. It is set back to white before the button,
    // so only the logo is drawn at 0.7 alpha.
    Gui::color = Color{1, 1, 1, 0.7f};
    Gui::drawTexture({590, 210, 100, 50}, logo);
    // A null texture must be accepted and leave no command: the four draw calls here give three
    // commands.
    Gui::drawTexture({0, 0, 10, 10}, nullptr);
    Gui::color = Color::white();
    if (Gui::button({490, 410, 300, 40}, "Resume")) ++clicks;
  }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerUiTypes();
  RW_REGISTER_TYPE(PauseScreen, Behaviour, nullptr);
}

// Member order matters: the GUI and the screen are set up from engine, so it must be declared
// before them.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  Engine engine;
  GuiSystem& gui = installGui(engine);
  PauseScreen* screen = engine.createObject("GameUI")->addComponent<PauseScreen>();

  // The logo has to exist before the first frame, or its texture command would be missing.
  void SetUp() override { screen->logo = Texture::solid("Logo", 100, 50, Color::white()); }

  // GUI point (top-left origin) to the mouse's bottom-left pixels on a 720-high screen.
  void mouseAt(Vec2 guiPoint) { engine.input().feedMousePosition({guiPoint.x, 720 - guiPoint.y}); }
};

// The counter goes up in both passes, so one frame gives 2.
TEST_F(GuiTest, EachFrameRunsALayoutAndARepaintPass) {
  engine.frame(kDt);
  EXPECT_EQ(screen->passes, 2);
}

// A click needs the press and the release on the button. Its rectangle runs from 410 to 450 down
// the screen, so the GUI point (640, 430) is its centre and is fed to the mouse as y = 720 - 430 =
// 290.
TEST_F(GuiTest, ButtonReturnsTrueOncePerClickAcrossBothPasses) {
  mouseAt({640, 430});  // inside the button
  engine.input().feedMouseButton(0, true);
  engine.frame(kDt);
  EXPECT_EQ(screen->clicks, 0);  // a press is not a click
  engine.input().feedMouseButton(0, false);
  engine.frame(kDt);
  EXPECT_EQ(screen->clicks, 1);
  // Six more passes with the mouse resting on the button must not repeat the click.
  engine.runFrames(3, kDt);
  EXPECT_EQ(screen->clicks, 1);
  // Released outside the rectangle: no click. The y flip matters: (640, 290) in
  // bottom-left pixels would be inside.
  engine.input().feedMousePosition({640, 430});
  // The raw point is 720 - 430 = 290 pixels from the top, above the button's span of 410 to 450,
  // so both press and release miss it.
  engine.input().feedMouseButton(0, true);
  engine.frame(kDt);
  engine.input().feedMouseButton(0, false);
  engine.frame(kDt);
  EXPECT_EQ(screen->clicks, 1);
}

// Two passes ran but each draw appears once, so the layout pass adds nothing to the list. Commands
// keep the order of the calls.
TEST_F(GuiTest, RepaintPassRecordsLabelsTexturesAndButtons) {
  engine.frame(kDt);
  const auto& cmds = gui.commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].kind, "label");
  EXPECT_EQ(cmds[0].rect, (Rect{0, 370, 1280, 30}));
  EXPECT_EQ(cmds[0].align, "middle-center");
  EXPECT_EQ(cmds[0].fontSize, 30);
  EXPECT_EQ(cmds[1].kind, "texture");
  EXPECT_EQ(cmds[1].texture, "Logo");
  // Each command keeps the colour in force when it was drawn, so the later reset to white doesn't
  // reach back to the logo.
  EXPECT_EQ(cmds[1].color, (Color{1, 1, 1, 0.7f}));
  EXPECT_EQ(cmds[2].kind, "button");
  EXPECT_EQ(cmds[2].text, "Resume");
  EXPECT_EQ(cmds[2].color, Color::white());
  const GuiCommand* resume = gui.findButton("Resume");
  ASSERT_NE(resume, nullptr);
  EXPECT_EQ(resume->rect.center(), (Vec2{640, 430}));
  EXPECT_EQ(gui.findButton("Main menu"), nullptr);
}

TEST_F(GuiTest, ProbeReportsTheLastRepaintInTheScriptedRunShape) {
  engine.frame(kDt);
  nlohmann::json got = (*findProbe("gui"))(engine);
  nlohmann::json want = nlohmann::json::parse(R"([
    {"kind": "label", "rect": [0, 370, 1280, 30], "text": "Pause", "align": "middle-center",
     "fontSize": 30, "color": [1, 1, 1, 1]},
    {"kind": "texture", "rect": [590, 210, 100, 50], "texture": "Logo", "color": [1, 1, 1, 0.7]},
    {"kind": "button", "rect": [490, 410, 300, 40], "text": "Resume", "align": "middle-center",
     "fontSize": 14, "color": [1, 1, 1, 1]}])");
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // The loop below visits only the wanted keys, so comparing sizes is what catches an extra one.
    EXPECT_EQ(got[i].size(), want[i].size()) << got[i].dump();
    for (auto& [key, value] : want[i].items()) {
      if (value.is_array()) {
        // Colours are stored as floats, and 0.7f widened to double is about 0.69999999, so arrays
        // are compared with a tolerance and everything else exactly.
        for (size_t k = 0; k < value.size(); ++k)
          EXPECT_NEAR(got[i][key][k].get<double>(), value[k].get<double>(), 1e-6) << key;
      } else {
        EXPECT_EQ(got[i][key], value) << key;
      }
    }
  }
}

// The skin and colour set here, outside any pass, must not reach the drawing: each pass starts
// from the default skin and white. The screen's font size of 30 therefore lands in the default
// skin and stays there, while the Hud skin keeps its 16.
TEST_F(GuiTest, SkinAndColourResetEveryPassButStyleChangesPersist) {
  auto skin = std::make_shared<GuiSkin>("Hud");
  skin->label.fontSize = 16;
  Gui::skin = skin;
  Gui::color = Color{1, 0, 0, 1};
  engine.frame(kDt);
  EXPECT_EQ(Gui::skin, nullptr);
  EXPECT_EQ(gui.commands()[0].fontSize, 30);  // drawn with the default skin
  EXPECT_EQ(gui.commands()[0].color, Color::white());
  EXPECT_EQ(gui.defaultSkin().label.fontSize, 30);
  EXPECT_EQ(skin->label.fontSize, 16);
}

// Two buttons a point apart: a thumb landing near one takes it, unless it lands on the other.
class CloseButtons : public Behaviour {
 public:
  std::vector<std::string> clicked;
  void onGui() override {
    if (Gui::button({100, 100, 200, 40}, "A")) clicked.push_back("A");
    if (Gui::button({100, 141, 200, 40}, "B")) clicked.push_back("B");
  }
};

TEST(GuiTouch, ASmallButtonTakesAThumbJustOffItButNotOneOnItsNeighbour) {
  registerTypes();
  RW_REGISTER_TYPE(CloseButtons, Behaviour, nullptr);
  Engine engine;
  installGui(engine);
  auto* buttons = engine.createObject("Buttons")->addComponent<CloseButtons>();
  engine.frame(kDt);
  auto clickAt = [&](float guiY) {
    engine.input().feedMousePosition({200, 720 - guiY});
    engine.input().feedMouseButton(0, true);
    engine.frame(kDt);
    engine.input().feedMouseButton(0, false);
    engine.frame(kDt);
  };
  clickAt(98.5f);   // 1.5 points above A: inside its 44-point touch area
  clickAt(141.5f);  // on B, and inside A's touch area too
  clickAt(185);     // 4 points under B: outside its touch area
  clickAt(95);      // 5 points above A
  EXPECT_EQ(buttons->clicked, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(GuiSystem::touchArea({0, 0, 300, 40}), (Rect{0, -2, 300, 44}));
  EXPECT_EQ(GuiSystem::touchArea({0, 0, 50, 50}), (Rect{0, 0, 50, 50}));
}

// The GUI counts points: on a screen of two pixels a point its layout is the same as on a
// plain one, and the mouse's pixels are turned into its points.
TEST_F(GuiTest, TheGuiLaysOutInPointsOnADenseScreen) {
  engine.app().setScreenSize({2560, 1440});
  engine.app().setPixelDensity(2);
  EXPECT_EQ(Gui::screenSize(), (Vec2{1280, 720}));
  engine.app().setSafeArea({94, 0, 94, 42});
  const ScreenInsets safe = Gui::safeArea();
  EXPECT_FLOAT_EQ(safe.left, 47);
  EXPECT_FLOAT_EQ(safe.bottom, 21);
  engine.input().feedMousePosition({1280, 1440 - 860});  // the GUI's (640, 430)
  engine.input().feedMouseButton(0, true);
  engine.frame(kDt);
  engine.input().feedMouseButton(0, false);
  engine.frame(kDt);
  EXPECT_EQ(screen->clicks, 1);
}

}  // namespace
