/*
 * Draws one of three screens on each GUI pass, chosen by Mode, and changes Mode itself on Escape
 * and on the pause buttons. The playing screen keeps the player's input active, while the paused
 * and game-over screens switch it off and free the cursor on every pass. The label style belongs
 * to the current skin and keeps whatever was last set, so alignment is set again before drawing
 * wherever it matters.
 */
#include "aircombat/GameUI.h"

#include <cmath>

#include "aircombat/GameManager.h"
#include "aircombat/MouseLock.h"
#include "aircombat/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/WeaponController.h"

namespace rw {

namespace {
GuiStyle& labelStyle() { return Gui::currentSkin().label; }
float f(int v) { return static_cast<float>(v); }
}  // namespace

void GameUI::onStart() {
  game = engine().findComponent<GameManager>();
  play = engine().findComponent<PlayerController>();
  weapon = play ? play->object().getComponent<WeaponController>() : nullptr;
}

void GameUI::onGui() {
  if (skin) Gui::skin = skin;
  Vec2 s = Gui::screenSize();
  int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  switch (Mode) {
    case 0: playing(w, h); break;
    case 1: gameOver(w, h); break;
    case 2: paused(w, h); break;
    default: break;
  }
}

void GameUI::releasePlayer() {
  if (play) play->Active = false;
  MouseLock::MouseLocked(false);
}

void GameUI::drawLogo(int w, int h) {
  if (!Logo) return;
  // Centred across, with the top edge 150 pixels above the middle. Integer halves keep it on whole
  // pixels: w = 1281 and a logo 301 wide give x = 640 - 150 = 490.
  Gui::drawTexture(
      Rect(f(w / 2 - Logo->width / 2), f(h / 2 - 150), f(Logo->width), f(Logo->height)), Logo);
}

void GameUI::paused(int w, int h) {
  releasePlayer();
  // Repeated on every paused pass. A button below sets the scale back to 1 after this line, and
  // with Mode at 0 the next pass no longer comes here to stop time again.
  engine().setTimeScale(0);
  labelStyle().alignment = "middle-center";
  Gui::label(Rect(0, f(h / 2 + 10), f(w), 30), "Pause");
  drawLogo(w, h);
  if (Gui::button(Rect(f(w / 2 - 150), f(h / 2 + 50), 300, 40), "Resume")) {
    Mode = 0;
    engine().setTimeScale(1);
  }
  // Leaves the pause exactly as "Resume" does: the module has no menu of its own to go to.
  if (Gui::button(Rect(f(w / 2 - 150), f(h / 2 + 100), 300, 40), "Main menu")) {
    engine().setTimeScale(1);
    Mode = 0;
  }
}

void GameUI::gameOver(int w, int h) {
  releasePlayer();
  labelStyle().alignment = "middle-center";
  Gui::label(Rect(0, f(h / 2 + 10), f(w), 30), "Game Over");
  drawLogo(w, h);
}

void GameUI::playing(int w, int h) {
  if (engine().input().getKeyDown(Key::Escape)) Mode = 2;
  // A player not found at start is looked up on each pass. The pass that finds it still draws no
  // HUD, and hud relies on play being set.
  if (!play) {
    play = engine().findComponent<PlayerController>();
    weapon = play ? play->object().getComponent<WeaponController>() : nullptr;
    return;
  }
  // Undoes releasePlayer after a resume. The cursor is not locked here; the desktop scheme does
  // that in its own frame.
  play->Active = true;
  hud(w, h);
}

void GameUI::hud(int w, int h) {
  GuiStyle& label = labelStyle();
  label.alignment = "upper-left";
  label.fontSize = 30;
  Gui::label(Rect(20, 20, 200, 50), "Kills " + std::to_string(game ? game->Killed : 0));
  Gui::label(Rect(20, 60, 200, 50), "Score " + std::to_string(game ? game->Score : 0));
  label.alignment = "upper-right";
  // An aircraft without hit points shows no armour rather than a made-up number.
  if (auto* armour = play->object().getComponent<DamageManager>())
    Gui::label(Rect(f(w - 220), 20, 200, 50), "ARMOR " + std::to_string(armour->HP));
  label.fontSize = 16;
  weaponReadout(w, h);
  label.alignment = "upper-left";
  Gui::label(Rect(20, f(h - 50), 250, 30), "R Mouse : Switch Guns C : Change Camera");
}

void GameUI::weaponReadout(int w, int h) {
  WeaponLauncher* current = weapon ? weapon->launcher(weapon->CurrentWeapon) : nullptr;
  if (!current) return;
  if (current->Icon) Gui::drawTexture(Rect(f(w - 100), f(h - 100), 80, 80), current->Icon);
  labelStyle().alignment = "upper-right";
  // A weapon with endless ammunition shows its icon but neither a count nor a reload percentage.
  if (current->InfinityAmmo) return;
  Rect box(f(w - 230), f(h - 120), 200, 30);
  if (current->Ammo <= 0 && current->ReloadingProcess > 0) {
    // Turns the share of the reload still to go into the share done: 0.25 left gives floor(0.75 *
    // 100) = 75.
    int done = static_cast<int>(std::floor((1.f - current->ReloadingProcess) * 100.f));
    Gui::label(box, "Reloading " + std::to_string(done) + "%");
  } else {
    Gui::label(box, std::to_string(current->Ammo));
  }
}

}  // namespace rw
