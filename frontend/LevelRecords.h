// LevelRecords: the best time and the medal of each course on the level selection, from
// the time trial's records. A course shows them only while its button is open (the menu
// opens the buttons during its start-up, so they follow the buttons every frame, as the
// padlocks do) and only once it has been finished.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "race/TrialRecords.h"

namespace rw {

class UiButton;
class UiImage;
class UiText;

class LevelRecords : public Behaviour {
 public:
  // Entry i belongs to level i.
  std::vector<Ref<UiButton>> buttons;
  std::vector<Ref<UiText>> bestTexts;
  std::vector<Ref<UiImage>> medals;
  std::vector<std::shared_ptr<Sprite>> medalSprites;  // bronze, silver, gold, wake

  void onStart() override;
  void onLateFrame() override;

 private:
  void follow();

  TrialRecords records_;
};

}  // namespace rw
