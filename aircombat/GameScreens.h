// GameScreens: dresses the pause and game-over screens of the air-combat HUD (GameUI),
// which draws their titles, logo and pause buttons itself. While one of them is up it
// dims the fight behind it, lays a card under the screen's title, logo and buttons so the
// crosshair and target markers do not show through, and sets the size of the screen's
// title. On the game-over screen it adds the final tally and the way on: "Fly again"
// reloads the fight, "Quit to menu" goes back to the game's own menu.
//
// It draws in the GUI pass just before the HUD, so it sits on the same object as the
// GameUI and ahead of it; whatever the aircraft draw earlier in the pass is covered.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace rw {

class GameManager;
class GameUI;

class GameScreens : public Behaviour {
 public:
  std::shared_ptr<Texture> Backdrop;    // stretched over the screen, tinted by Dim
  Color Dim{0.02f, 0.05f, 0.1f, 0.5f};  // how dark the fight goes behind a screen
  std::shared_ptr<Texture> Card;        // under the title, logo and buttons
  Vec2 CardSize{460, 380};              // pixels
  int32_t TitleSize = 44;               // font size of "Pause" and "Game Over"
  int32_t TallySize = 22;               // font size of the final tally
  int32_t MenuScene = 0;                // build index "Quit to menu" loads
  Ref<GameUI> ui;                       // the HUD it dresses (found at start)
  Ref<GameManager> game;                // whose score the tally shows

  void onStart() override;
  void onGui() override;

  void FlyAgain();
  void QuitToMenu();

 private:
  void dress(int w, int h);
  void gameOverButtons(int w, int h);
};

}  // namespace rw
