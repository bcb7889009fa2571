/*
 * Draws the playing HUD, the pause screen and the game-over screen, and compares the recorded GUI
 * commands with expected texts, rectangles and order. build() creates the game, player and UI
 * objects and runs two frames; a test then changes Mode, the launcher or the game state and
 * usually runs another frame, since the commands show only what was last drawn. Mode is 0 in play,
 * 1 after game over and 2 while paused, and the time scale and the player controller's Active flag
 * are expected to follow it. Clicks aim at the rectangle of a button already drawn.
 */
#include "AirFixture.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameScreens.h"
#include "aircombat/GameUI.h"
#include "aircombat/MouseLock.h"
#include "aircombat/PlayerController.h"
#include "platform/core/TypeBuilder.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
// Makes an opaque white picture in memory at four bytes per pixel, so 8 by 8 takes 256 bytes. Draw
// commands are matched by its name, and its size matters wherever a picture is drawn unscaled.
std::shared_ptr<Texture> picture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture>(name);
  t->width = w;
  t->height = h;
  t->rgba().assign(static_cast<size_t>(w * h * 4), 255);
  return t;
}

class GameUITest : public AirFixture {
 protected:
  // With armed false, launcher stays null and no WeaponController is added; with armour false
  // there is no DamageManager. Tests that write to launcher need the default.
  void build(float w = 1280, float h = 720, bool armed = true, bool armour = true) {
    screen(w, h);
    gm = engine.createObject("Game")->addComponent<GameManager>();
    auto* player = engine.createObject("Player");
    if (armed) {
      // The gun is in place before the WeaponController is added, so the launcher is already below
      // the player when the controller looks for it.
      auto* gun = engine.createObject("Gun", player);
      launcher = gun->addComponent<WeaponLauncher>();
      launcher->Icon = picture("GunIcon", 64, 64);
      player->addComponent<WeaponController>();
    }
    if (armour) player->addComponent<DamageManager>()->HP = 100;
    pc = player->addComponent<PlayerController>();
    auto* hud = engine.createObject("UI");
    if (dressed) {
      // Added ahead of GameUI on the same object so that the backdrop and card are drawn first and
      // the HUD's texts land on top of them.
      screens = hud->addComponent<GameScreens>();
      screens->Backdrop = picture("Dim", 8, 8);
      screens->Card = picture("Card", 256, 256);
    }
    ui = hud->addComponent<GameUI>();
    // The odd width shows the rounding: half of 201 counts as 100, so a centred logo starts 100
    // pixels left of the middle.
    ui->Logo = picture("Logo", 201, 99);
    frames(1);
    // Written after the first frame, so start work cannot overwrite them; the second frame draws
    // them.
    gm->Score = 750;
    gm->Killed = 3;
    frames(1);
  }
  // The kind of command is not compared, so this serves buttons as well as labels, and an empty
  // align skips the alignment check. A failed ASSERT leaves only this helper, so the calling test
  // carries on.
  void expectLabel(const std::string& text, Rect r, const std::string& align = "") {
    const GuiCommand* c = guiText(text);
    ASSERT_NE(c, nullptr) << text;
    EXPECT_EQ(c->rect, r) << text;
    if (!align.empty()) {
      EXPECT_EQ(c->align, align) << text;
    }
  }
  // Press and release each get a frame of their own, so a later tap counts as a new key press.
  void tapEscape() {
    engine.input().feedKey(Key::Escape, true);
    frames(1);
    engine.input().feedKey(Key::Escape, false);
    frames(1);
  }
  // Read by build(), so it must be set before that call.
  bool dressed = false;  // with the screens' dressing ahead of the HUD
  GameManager* gm = nullptr;
  PlayerController* pc = nullptr;
  GameScreens* screens = nullptr;
  GameUI* ui = nullptr;
  WeaponLauncher* launcher = nullptr;
};
}  // namespace

TEST_F(GameUITest, HudRectanglesOnA1280By720Screen) {
  build();
  expectLabel("Kills 3", Rect(20, 20, 200, 50), "upper-left");
  expectLabel("Score 750", Rect(20, 60, 200, 50), "upper-left");
  // The box ends at 1060 + 200 = 1260, which leaves the same 20-pixel margin as the labels on the
  // left.
  expectLabel("ARMOR 100", Rect(1060, 20, 200, 50), "upper-right");
  // This is the launcher's ammunition count, which build() leaves at its default.
  expectLabel("30", Rect(1050, 600, 200, 30), "upper-right");
  expectLabel("R Mouse : Switch Guns C : Change Camera", Rect(20, 670, 250, 30), "upper-left");
  EXPECT_EQ(guiText("Kills 3")->fontSize, 30);
  EXPECT_EQ(guiText("30")->fontSize, 16);
  bool icon = false;
  for (auto& c : gui()) icon |= c.texture == "GunIcon" && c.rect == Rect(1180, 620, 80, 80);
  EXPECT_TRUE(icon);
  EXPECT_TRUE(pc->Active);
}

TEST_F(GameUITest, PauseScreenRectanglesOnEvenAndOddWidths) {
  struct Case {
    float w;
    float half;
  };
  // Half of 1281 is cut from 640.5 to 640, so the buttons start at 490 on both widths, while the
  // title's box spans the full width.
  for (Case c : {Case{1280, 640}, Case{1281, 640}}) {
    build(c.w, 720);
    ui->Mode = 2;
    frames(1);
    expectLabel("Pause", Rect(0, 370, c.w, 30), "middle-center");
    expectLabel("Resume", Rect(c.half - 150, 410, 300, 40));
    expectLabel("Main menu", Rect(c.half - 150, 460, 300, 40));
    bool logo = false;
    for (auto& g : gui()) logo |= g.texture == "Logo" && g.rect == Rect(c.half - 100, 210, 201, 99);
    EXPECT_TRUE(logo) << c.w;
    EXPECT_FALSE(pc->Active);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    // The pause has left the time scale at 0, and the next build() needs running time.
    engine.setTimeScale(1);
    // Loops over a copy, because destroying a root changes the engine's own list.
    for (auto* r : std::vector<SceneObject*>(engine.roots())) engine.destroyImmediate(r);
  }
}

TEST_F(GameUITest, ReloadLabelAndInfiniteAmmunition) {
  build();
  struct Case {
    int32_t ammo;
    float process;
    bool infinite;
    const char* text;
  };
  // Reloading shows what has been completed: a process of 0.75 still to go reads 25%. It needs
  // both an empty magazine and a process above zero, so 12 rounds at 0.5 still read "12".
  for (Case c : {Case{0, 0.75f, false, "Reloading 25%"}, Case{0, 0.f, false, "0"},
                 Case{12, 0.5f, false, "12"}, Case{0, 0.75f, true, nullptr}}) {
    launcher->Ammo = c.ammo;
    launcher->ReloadingProcess = c.process;
    launcher->InfinityAmmo = c.infinite;
    frames(1);
    std::vector<std::string> texts;
    // Picks labels by place rather than by text, so an unexpected text in the ammunition box fails
    // the case too.
    for (auto& g : gui())
      if (g.kind == "label" && g.rect == Rect(1050, 600, 200, 30)) texts.push_back(g.text);
    if (c.text) {
      EXPECT_EQ(texts, std::vector<std::string>{c.text});
    } else {
      EXPECT_TRUE(texts.empty()) << "infinite ammunition shows no count";
    }
  }
}

TEST_F(GameUITest, EscapePausesResumeAndMainMenuBothResumePlay) {
  build();
  // Both buttons are tried in one scene, so the second pass also shows that Escape pauses again
  // after a resume.
  for (const char* button : {"Resume", "Main menu"}) {
    tapEscape();
    EXPECT_EQ(ui->Mode, 2);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    EXPECT_FALSE(MouseLock::MouseLocked());
    const GuiCommand* b = guiText(button);
    ASSERT_NE(b, nullptr);
    click(b->rect.center());
    EXPECT_EQ(ui->Mode, 0) << button;
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    // Active is checked a frame after the click, once the playing screen has been drawn again.
    frames(1);
    EXPECT_TRUE(pc->Active) << "flying again after " << button;
    // The name stays empty, so neither button has loaded another scene.
    EXPECT_EQ(engine.activeSceneName(), "");
  }
}

TEST_F(GameUITest, GameOverIgnoresEscapeAndKeepsTimeRunning) {
  build();
  gm->GameOver();
  frames(1);
  expectLabel("Game Over", Rect(0, 370, 1280, 30), "middle-center");
  EXPECT_FALSE(pc->Active);
  tapEscape();
  // Escape must not turn game over into a pause, which would set Mode to 2 and stop time.
  EXPECT_EQ(ui->Mode, 1);
  EXPECT_FLOAT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(guiText("Resume"), nullptr);
}

TEST_F(GameUITest, HudWaitsForANewPlayerOnceTheAircraftIsGone) {
  build();
  engine.destroyImmediate(&pc->object());
  frames(2);
  EXPECT_EQ(guiText("Kills 3"), nullptr);
  // The HUD gets a few frames to notice this replacement; a bare controller is enough to bring the
  // kill count back.
  engine.createObject("NewPlayer")->addComponent<PlayerController>();
  frames(3);
  EXPECT_NE(guiText("Kills 3"), nullptr);
}

TEST_F(GameUITest, PlayerWithoutArmourOrWeaponsStillGetsAHud) {
  build(1280, 720, false, false);
  EXPECT_NE(guiText("Kills 3"), nullptr);
  EXPECT_NE(guiText("R Mouse : Switch Guns C : Change Camera"), nullptr);
  // rfind with position 0 can match only at the start of the text, so this checks that no text
  // begins with ARMOR.
  for (auto& g : gui()) EXPECT_EQ(g.text.rfind("ARMOR", 0), std::string::npos);
}

// A marker another component draws earlier in the pass, as the aircraft's crosshair is.
class Marker : public Behaviour {
 public:
  void onGui() override {
    // The colour is not put back afterwards, so whatever draws next inherits the 0.7 alpha unless
    // it sets its own; the check on the Pause label's colour depends on this.
    Gui::color = Color(1, 1, 1, 0.7f);
    Gui::drawTexture(Rect(600, 320, 80, 80), picture("Crosshair", 80, 80));
  }
};

TEST_F(GameUITest, PauseAndGameOverAreDressedOverTheMarkersAndGameOverOffersAWayOn) {
  RW_REGISTER_TYPE(Marker, Behaviour, nullptr);
  // Created before build() makes the UI object, so the marker is drawn ahead of the screens.
  engine.createObject("Aircraft")->addComponent<Marker>();
  dressed = true;
  build();
  // Lists the commands in drawing order, later ones lying on top. A command without a picture is
  // named by its text, as labels and buttons are.
  auto kindsAndTextures = [&] {
    std::vector<std::string> out;
    for (auto& g : gui()) out.push_back(g.kind + ":" + (g.texture.empty() ? g.text : g.texture));
    return out;
  };
  EXPECT_EQ(guiText("Pause"), nullptr);
  EXPECT_EQ(gui().front().texture, "Crosshair") << "nothing dresses the playing HUD";
  EXPECT_EQ(guiText("Kills 3")->fontSize, 30);

  ui->Mode = 2;
  frames(1);
  EXPECT_EQ(
      kindsAndTextures(),
      (std::vector<std::string>{"texture:Crosshair", "texture:Dim", "texture:Card", "label:Pause",
                                "texture:Logo", "button:Resume", "button:Main menu"}));
  EXPECT_EQ(gui()[1].rect, Rect(0, 0, 1280, 720));
  EXPECT_EQ(gui()[1].color, screens->Dim);
  EXPECT_EQ(guiText("Pause")->fontSize, 44);
  EXPECT_EQ(guiText("Pause")->color, Color::white()) << "the marker's tint does not reach it";
  click(guiText("Resume")->rect.center());
  frames(1);
  EXPECT_EQ(guiText("Kills 3")->fontSize, 30) << "the playing HUD sets its own sizes again";

  gm->GameOver();
  frames(1);
  // The dressing adds a line with the values set in build() and two buttons, all drawn before the
  // HUD's own title and logo.
  EXPECT_EQ(kindsAndTextures(),
            (std::vector<std::string>{"texture:Crosshair", "texture:Dim", "texture:Card",
                                      "label:Kills 3   Score 750", "button:Fly again",
                                      "button:Quit to menu", "label:Game Over", "texture:Logo"}));
  EXPECT_EQ(guiText("Game Over")->fontSize, 44);
}
