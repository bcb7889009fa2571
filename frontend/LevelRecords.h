// LevelRecords: the best time and the medal of each course on the level selection, from
// the time trial's records, and the next medal to race for there with its time (bronze's on
// a course not yet finished, "All medals" once the wake medal is won). A course shows them
// only while its button is open (the menu opens the buttons during its start-up, so they
// follow the buttons every frame, as the padlocks do); its best and medal only once it has
// been finished. On a course not finished yet the next medal takes the best time's line.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "race/CourseTable.h"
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
  std::vector<Ref<UiText>> nextTexts;                 // "Gold 32.50", or "All medals"
  std::vector<Ref<UiImage>> nextMarks;  // the next medal's mark (the wake's once all are won)

  void onStart() override;
  void onLateFrame() override;

 private:
  void follow();
  void showNext(size_t level, bool open, Medal held, bool bestShown);
  std::shared_ptr<Sprite> spriteOf(int medal) const;  // null for none

  // Where a level's next-medal line stands in the scene, and how far up the best time's
  // line is from it.
  struct NextLine {
    float textY = 0, markY = 0, rise = 0;
  };
  std::vector<NextLine> nextLines_;
  TrialRecords records_;
};

}  // namespace rw
