#include "aircombat/GameScreens.h"

#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSystem.h"

namespace rw {

namespace {
constexpr int32_t kGameOver = 1, kPaused = 2;
float f(int v) { return static_cast<float>(v); }
}  // namespace

void GameScreens::onStart() {
  ui = engine().findComponent<GameUI>();
  game = engine().findComponent<GameManager>();
}

void GameScreens::onGui() {
  if (!ui || (ui->Mode != kGameOver && ui->Mode != kPaused)) return;
  Vec2 s = Gui::screenSize();
  int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  dress(w, h);
  if (ui->Mode == kGameOver) gameOverButtons(w, h);
}

void GameScreens::dress(int w, int h) {
  Gui::color = Dim;
  Gui::drawTexture(Rect(0, 0, f(w), f(h)), Backdrop);
  // Untinted from here on, whatever the markers drawn before left the colour at, so the
  // screen reads at full strength.
  Gui::color = Color::white();
  // The card is centred on the title, which the HUD lays out from the screen's middle.
  Gui::drawTexture(
      Rect(f(w / 2) - CardSize.x * 0.5f, f(h / 2 + 25) - CardSize.y * 0.5f, CardSize.x, CardSize.y),
      Card);
  // The HUD's screens draw their title with the label style of its skin, in whatever
  // size that style was left at; the playing HUD sets its own sizes again when it resumes.
  GuiSystem* gui = GuiSystem::current();
  GuiSkin* skin = ui->skin ? ui->skin.get() : gui ? &gui->defaultSkin() : nullptr;
  if (skin) skin->label.fontSize = TitleSize;
}

void GameScreens::gameOverButtons(int w, int h) {
  if (game) {
    GuiStyle tally{TallySize, "middle-center", Color::white(), nullptr};
    Gui::label(Rect(0, f(h / 2 + 48), f(w), 26),
               "Kills " + std::to_string(game->Killed) + "   Score " + std::to_string(game->Score),
               tally);
  }
  // A column under the tally; side by side where the screen is too short for two rows
  // above its safe area's bottom edge.
  constexpr float kTall = 44, kStep = 50, kGap = 8;
  const bool row = f(h / 2 + 84) + kStep + kTall > f(h) - Gui::safeArea().bottom - kGap;
  const Rect fly = row ? Rect(f(w / 2) - 150 - kGap / 2, f(h / 2 + 84), 150, kTall)
                       : Rect(f(w / 2 - 150), f(h / 2 + 84), 300, kTall);
  const Rect quit =
      row ? Rect(f(w / 2) + kGap / 2, fly.y, 150, kTall) : Rect(fly.x, fly.y + kStep, 300, kTall);
  if (Gui::button(fly, "Fly again")) FlyAgain();
  if (Gui::button(quit, "Quit to menu")) QuitToMenu();
}

// The fight is reloaded the way it was reached: by its place in the game's scene table,
// or by name when it was opened as a scene of its own.
void GameScreens::FlyAgain() {
  if (engine().activeSceneIndex() >= 0)
    engine().loadScene(engine().activeSceneIndex());
  else
    engine().loadScene(engine().activeSceneName());
}

void GameScreens::QuitToMenu() { engine().loadScene(MenuScene); }

}  // namespace rw
