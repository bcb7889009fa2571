#include "frontend/LevelRecords.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/SaveFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"

namespace rw {

namespace {

template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void setShown(Component* c, bool shown) {
  if (c && c->object().activeSelf() != shown) c->object().setActive(shown);
}

}  // namespace

void LevelRecords::onStart() {
  records_ = TrialRecords::load(engine().saves());
  follow();
}

void LevelRecords::onLateFrame() { follow(); }

void LevelRecords::follow() {
  for (size_t level = 0; level < buttons.size(); ++level) {
    const UiButton* button = at(buttons, level);
    const CourseRecord* best = records_.find(static_cast<int>(level));
    const bool shown = button && button->interactable && best;
    UiText* text = at(bestTexts, level);
    setShown(text, shown);
    const int medal =
        best ? static_cast<int>(medalFor(static_cast<int>(level), fromHundredths(best->time))) : 0;
    UiImage* image = at(medals, level);
    const bool hasMedal = shown && medal > 0 && static_cast<size_t>(medal) <= medalSprites.size();
    setShown(image, hasMedal);
    if (!shown) continue;
    if (text) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f", fromHundredths(best->time));
      text->text = seconds;
    }
    if (image && hasMedal) image->sprite = medalSprites[static_cast<size_t>(medal) - 1];
  }
}

}  // namespace rw
