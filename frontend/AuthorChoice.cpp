/*
 * Shows each course's ghost switch while the course qualifies and flips the stored choice on a
 * press. Records are read once at start, whereas button state and preferences are read again in
 * every late frame, so the picture follows the preference store and no choice is kept here. The
 * frame step and the press share one test, offered.
 */
#include "frontend/AuthorChoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "race/AuthorRun.h"
#include "race/CourseTable.h"

namespace rw {

namespace {

// A list shorter than the others gives null for its missing entries, the same as an unset
// reference.
template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void AuthorChoice::onStart() {
  records_ = TrialRecords::load(engine().saves());
  follow();
}

void AuthorChoice::onLateFrame() { follow(); }

// Gold or better relies on the medals being ordered by worth.
bool AuthorChoice::offered(size_t level) const {
  const UiButton* button = at(buttons, level);
  const CourseRecord* best = records_.find(static_cast<int>(level));
  return button && button->interactable && best &&
         medalFor(static_cast<int>(level), fromHundredths(best->time)) >= Medal::Gold;
}

// The menu opens the buttons during its start-up, so the switches follow them every frame.
void AuthorChoice::follow() {
  for (size_t level = 0; level < switches.size(); ++level) {
    UiImage* image = at(switches, level);
    if (!image) continue;
    const bool shown = offered(level);
    if (image->object().activeSelf() != shown) image->object().setActive(shown);
    if (!shown) continue;
    const bool author = engine().prefs().getInt(prefkeys::raceAuthor(static_cast<int>(level))) == 1;
    image->sprite = author ? onSprite : offSprite;
  }
}

void AuthorChoice::Toggle(int32_t level) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (level < 0 || !offered(static_cast<size_t>(level))) return;
  if (AudioSource* source = clickSource.get(); source && click) source->playOneShot(click, 1.f);
  PreferenceStore& prefs = engine().prefs();
  const std::string key = prefkeys::raceAuthor(level);
  prefs.setInt(key, prefs.getInt(key) == 1 ? 0 : 1);
  follow();
}

}  // namespace rw
