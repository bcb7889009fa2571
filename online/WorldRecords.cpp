/*
 * Asks the board for its courses once at the start, then rebuilds each level's line every frame
 * from what the board has by then, so an answer shows up without any callback.
 */
#include "online/WorldRecords.h"

#include "online/WorldBoard.h"
#include "online/WorldText.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace rw {

void WorldRecords::onStart() {
  if (WorldBoard* board = engine().subsystem<WorldBoard>()) board->refreshCourses();
}

void WorldRecords::onLateFrame() {
  const WorldBoard* board = engine().subsystem<WorldBoard>();
  for (size_t level = 0; level < worldTexts.size(); ++level) {
    UiText* text = worldTexts[level].get();
    if (!text) continue;
    // The two lists may differ in length; a level without a button keeps its text hidden.
    const UiButton* button = level < buttons.size() ? buttons[level].get() : nullptr;
    const WorldCourse* course =
        board && board->enabled() ? board->course(static_cast<int>(level)) : nullptr;
    const bool shown = course && course->record && button && button->interactable;
    if (text->object().activeSelf() != shown) text->object().setActive(shown);
    if (!shown) continue;
    std::string line = "WR " + raceSeconds(course->record->time);
    if (course->mine) line += " - you " + ordinal(course->mine->rank);
    text->text = line;
  }
}

}  // namespace rw
