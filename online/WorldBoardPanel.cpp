/*
 * Keeps the panel in step with the board by polling. The button handlers change the chosen course,
 * the ghost preference or the panel's active state and pass requests to the board; none of them
 * waits for an answer. onLateFrame then rewrites the texts each frame the panel is open, from
 * whatever the board holds at that moment. The course index links the two halves: it stays within
 * 0 to kCourseCount - 1, and every request and lookup uses it.
 */
#include "online/WorldBoardPanel.h"

#include <algorithm>

#include "online/WorldBoard.h"
#include "online/WorldText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/RaceState.h"

namespace rw {

namespace {

// Calls setActive only on a real change, so it can run every frame; a null object is ignored.
void setShown(SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

void setText(const Ref<UiText>& t, const std::string& text) {
  if (UiText* widget = t.get()) widget->text = text;
}

// Each entry adds exactly one newline to each of the three strings, which keeps a row level across
// three separate widgets. An empty list blanks the columns.
void fillColumns(const std::vector<BoardEntry>& entries, std::optional<int64_t> me,
                 const Ref<UiText>& ranks, const Ref<UiText>& names, const Ref<UiText>& times) {
  std::string r, n, t;
  for (const BoardEntry& e : entries) {
    const bool mine = me && e.player == *me;
    r += ordinal(e.rank) + "\n";
    n += (mine ? "> " : "") + e.name + "\n";
    t += raceSeconds(e.time) + "\n";
  }
  setText(ranks, r);
  setText(names, n);
  setText(times, t);
}

}  // namespace

void WorldBoardPanel::onStart() {
  // The level last chosen may lie outside the table: -1 becomes 0, and kCourseCount becomes the
  // last course.
  course = std::clamp(MenuManagerState::CurrentLevel, 0, kCourseCount - 1);
}

void WorldBoardPanel::playClick() {
  if (AudioSource* source = clickSource.get(); source && click) source->playOneShot(click, 1.f);
}

void WorldBoardPanel::ask() {
  if (WorldBoard* board = engine().subsystem<WorldBoard>()) board->requestBoard(course);
}

void WorldBoardPanel::Open() {
  playClick();
  setShown(panel.get(), true);
  ask();
}

void WorldBoardPanel::Close() {
  playClick();
  setShown(panel.get(), false);
}

void WorldBoardPanel::NextCourse() {
  playClick();
  course = (course + 1) % kCourseCount;
  ask();
}

void WorldBoardPanel::PreviousCourse() {
  playClick();
  // kCourseCount is added first because % keeps a negative sign in C++: with 10 courses, going
  // back from 0 gives (0 + 10 - 1) % 10 = 9, not -1.
  course = (course + kCourseCount - 1) % kCourseCount;
  ask();
}

void WorldBoardPanel::RaceRecord() {
  playClick();
  if (WorldBoard* board = engine().subsystem<WorldBoard>())
    board->raceRecord(course, engine().prefs().getInt(prefkeys::RecordGhostAlone) != 1);
}

void WorldBoardPanel::SwitchGhosts() {
  playClick();
  // Anything but 1 counts as not alone, the same test RaceRecord and fill make, so the label and
  // the race agree.
  const bool alone = engine().prefs().getInt(prefkeys::RecordGhostAlone) == 1;
  engine().prefs().setInt(prefkeys::RecordGhostAlone, alone ? 0 : 1);
}

void WorldBoardPanel::onLateFrame() {
  const WorldBoard* board = engine().subsystem<WorldBoard>();
  const bool online = board && board->enabled();
  setShown(openButton.get(), online);
  if (!online) setShown(panel.get(), false);
  // fill() uses the board without a null check and relies on this return: with no board the panel
  // has just been hidden.
  if (!panel || !panel->activeSelf()) return;
  fill();
}

void WorldBoardPanel::fill() {
  const WorldBoard* board = engine().subsystem<WorldBoard>();
  setText(title, "World board - course " + std::to_string(course + 1));
  const WorldCourse* c = board->course(course);
  const BoardPage* page = board->boardPage(course);
  // Either source is enough: a record in the course's summary or a first entry in its page.
  setShown(raceRecordButton.get(), (c && c->record) || (page && !page->top.empty()));
  setText(ghostsText, engine().prefs().getInt(prefkeys::RecordGhostAlone) == 1 ? "The record alone"
                                                                               : "With your best");
  // Must come before the record's status below, which overwrites the line fillLists writes.
  fillLists(*board);
  // What became of racing this course's record, until the player turns to another course.
  if (board->recordCourse() == course && !board->recordStatus().empty())
    setText(status, board->recordStatus());
}

void WorldBoardPanel::fillLists(const WorldBoard& board) {
  const BoardPage* page = board.boardPage(course);
  const std::optional<int64_t> me = board.playerId();
  // No page, or one neither loaded nor failed, means the answer is still due. The columns are
  // emptied so the previous course's rows don't stand under the new title.
  if (!page || (!page->loaded && page->problem.empty())) {
    setText(status, "Asking the world board...");
    fillColumns({}, me, topRanks, topNames, topTimes);
    fillColumns({}, me, aroundRanks, aroundNames, aroundTimes);
    return;
  }
  if (!page->loaded) {
    setText(status, "The world board cannot be read now: " + page->problem);
    return;
  }
  fillColumns(page->top, me, topRanks, topNames, topTimes);
  // The second list is filled only if the player is in it; without a player id, placed is false
  // and the list is blanked.
  const bool placed = me && std::any_of(page->around.begin(), page->around.end(),
                                        [&](const BoardEntry& e) { return e.player == *me; });
  fillColumns(placed ? page->around : std::vector<BoardEntry>{}, me, aroundRanks, aroundNames,
              aroundTimes);
  // Built from two independent parts: a total of 1 for a joined player without a time reads "1
  // player on this course. You have no time here yet."
  std::string line;
  if (page->total == 0)
    line = "No one has a time on this course yet.";
  else
    line = std::to_string(page->total) + (page->total == 1 ? " player" : " players") +
           " on this course.";
  if (!board.joined())
    line += " Join in the settings to be on it.";
  else if (!placed)
    line += " You have no time here yet.";
  setText(status, line);
}

}  // namespace rw
