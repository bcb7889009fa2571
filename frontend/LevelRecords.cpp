/*
 * Fills the level selection with best times, medals and next targets. At start it loads the
 * records and notes where the scene put each next-medal line; follow then runs every late frame,
 * deciding per level what is visible before it writes texts and sprites. showNext handles the
 * target line and shifts it from the noted positions. The records aren't read again until the next
 * start.
 */
#include "frontend/LevelRecords.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/SaveFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"

namespace rw {

namespace {

template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// Takes null for a widget the scene lacks, and switches the object only on a change.
void setShown(Component* c, bool shown) {
  if (c && c->object().activeSelf() != shown) c->object().setActive(shown);
}

UiRect* rectOf(Component* c) { return c ? c->object().getComponent<UiRect>() : nullptr; }

}  // namespace

void LevelRecords::onStart() {
  records_ = TrialRecords::load(engine().saves());
  nextLines_.assign(buttons.size(), {});
  for (size_t level = 0; level < buttons.size(); ++level) {
    NextLine& line = nextLines_[level];
    const UiRect* text = rectOf(at(nextTexts, level));
    const UiRect* mark = rectOf(at(nextMarks, level));
    const UiRect* best = rectOf(at(bestTexts, level));
    if (text) line.textY = text->offset.y;
    if (mark) line.markY = mark->offset.y;
    // With the best time at y -40 and this line at -70, rise is 30. It stays 0 when either is
    // missing, so the line doesn't move.
    if (text && best) line.rise = best->offset.y - text->offset.y;
  }
  follow();
}

void LevelRecords::onLateFrame() { follow(); }

std::shared_ptr<Sprite> LevelRecords::spriteOf(int medal) const {
  // Medals count from 1 and sprites from 0: medal 3 takes entry 2, and 0 means no medal.
  if (medal < 1 || static_cast<size_t>(medal) > medalSprites.size()) return nullptr;
  return medalSprites[static_cast<size_t>(medal) - 1];
}

void LevelRecords::follow() {
  for (size_t level = 0; level < buttons.size(); ++level) {
    const UiButton* button = at(buttons, level);
    const bool open = button && button->interactable;
    const CourseRecord* best = records_.find(static_cast<int>(level));
    const bool shown = open && best;
    UiText* text = at(bestTexts, level);
    setShown(text, shown);
    const int medal =
        best ? static_cast<int>(medalFor(static_cast<int>(level), fromHundredths(best->time))) : 0;
    UiImage* image = at(medals, level);
    const bool hasMedal = shown && spriteOf(medal);
    setShown(image, hasMedal);
    // Comes before the continue below, as an open course without a best time still shows its next
    // target.
    showNext(level, open, static_cast<Medal>(medal), shown);
    if (!shown) continue;
    if (text) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f", fromHundredths(best->time));
      text->text = seconds;
    }
    if (image && hasMedal) image->sprite = spriteOf(medal);
  }
}

void LevelRecords::showNext(size_t level, bool open, Medal held, bool bestShown) {
  const MedalTarget next = nextMedalTarget(static_cast<int>(level), held);
  const bool allWon = held == Medal::Wake;
  // A course without medal times has nothing to race for.
  const bool shown = open && (next.medal != Medal::None || allWon);
  const auto sprite = spriteOf(allWon ? kMedalCount : static_cast<int>(next.medal));
  UiText* text = at(nextTexts, level);
  UiImage* mark = at(nextMarks, level);
  setShown(text, shown);
  setShown(mark, shown && sprite);
  if (!shown) return;
  if (level < nextLines_.size()) {
    const NextLine& line = nextLines_[level];
    // Added to the noted position, not the current one, so the lift doesn't pile up frame after
    // frame.
    const float lift = bestShown ? 0 : line.rise;
    if (UiRect* r = rectOf(text)) r->offset.y = line.textY + lift;
    if (UiRect* r = rectOf(mark)) r->offset.y = line.markY + lift;
  }
  if (text) {
    char target[32];
    std::snprintf(target, sizeof target, "%s %.2f", medalName(next.medal), next.seconds);
    text->text = allWon ? "All medals" : target;
  }
  if (mark && sprite) mark->sprite = sprite;
}

}  // namespace rw
