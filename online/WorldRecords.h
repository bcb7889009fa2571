// WorldRecords: each course's world record and the player's world rank on the level
// selection, under the course's button: "WR 28.10 · you 12th". Shown only with a board set
// and once the board has said something of the course, and only while the button is open,
// as the best times are (LevelRecords). Asks the board for every course when the level
// selection starts.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class UiButton;
class UiText;

class WorldRecords : public Behaviour {
 public:
  // Entry i belongs to level i.
  std::vector<Ref<UiButton>> buttons;
  std::vector<Ref<UiText>> worldTexts;

  void onStart() override;
  void onLateFrame() override;
};

}  // namespace rw
