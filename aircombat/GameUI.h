// GameUI: the air-combat screen. Three modes: playing (kills, score, armour, the current
// weapon's icon and ammunition or reload progress, a controls hint), paused ("Resume"
// and "Main menu") and game over. Escape pauses; pausing stops game time; the score
// keeper switches to game over when the player's aircraft is destroyed.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Texture.h"
#include "platform/ui/GuiSkin.h"

namespace rw {

class GameManager;
class PlayerController;
class WeaponController;

class GameUI : public Behaviour {
 public:
  std::shared_ptr<GuiSkin> skin;
  std::shared_ptr<Texture> Logo;
  int32_t Mode = 0;  // 0 playing, 1 game over, 2 paused; anything else draws nothing
  Ref<GameManager> game;
  Ref<PlayerController> play;
  Ref<WeaponController> weapon;

  void onStart() override;
  void onGui() override;

 private:
  void paused(int w, int h);
  void gameOver(int w, int h);
  void playing(int w, int h);
  void hud(int w, int h);
  void weaponReadout(int w, int h);
  void drawLogo(int w, int h);
  void releasePlayer();
};

}  // namespace rw
