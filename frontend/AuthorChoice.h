// AuthorChoice: "race the author" on the level selection. Once a course's gold is won, its
// level button shows a switch (a ghost in its corner, where the padlock was) that chooses
// which ghost the course's race replays: the author run's (lit) or the best run's (dim).
// The choice is a preference per course (prefkeys::raceAuthor), saved at once; the time
// trial reads it as the race starts (TimeTrial, AuthorRun). A course shows its switch only
// while its button is open and its best is gold or the wake medal; the switch takes its own
// press, so choosing does not start the race.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "race/TrialRecords.h"

namespace rw {

class AudioSource;
class UiButton;
class UiImage;

class AuthorChoice : public Behaviour {
 public:
  // Entry i belongs to level i.
  std::vector<Ref<UiButton>> buttons;  // the level buttons
  std::vector<Ref<UiImage>> switches;  // each course's switch
  std::shared_ptr<Sprite> onSprite;    // racing the author
  std::shared_ptr<Sprite> offSprite;   // racing the best
  Ref<AudioSource> clickSource;        // the menu's click, played first as every menu button does
  std::shared_ptr<AudioClip> click;

  void onStart() override;
  void onLateFrame() override;
  // Turns the course's choice over: the author's ghost when it was the best's, and back.
  void Toggle(int32_t level);

 private:
  void follow();
  bool offered(size_t level) const;

  TrialRecords records_;
};

}  // namespace rw
