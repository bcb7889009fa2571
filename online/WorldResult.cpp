/*
 * Turns the board's verdict on a run into a short text for the race scene. follow looks up the
 * scene's objects once per scene generation and keeps them, then refreshes the text every frame,
 * so a verdict that arrives late still appears.
 */
#include "online/WorldResult.h"

#include "online/WorldBoard.h"
#include "online/WorldText.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiText.h"
#include "race/JetSkiControls.h"
#include "race/TimeTrial.h"

namespace rw {

namespace {

// "World 12th of 340" as "World 12th" over "of 340": the line stands beside the buttons.
std::string twoLines(std::string text) {
  // Only the space before "of" is replaced; a text without a total stays on one line.
  const size_t of = text.find(" of ");
  if (of != std::string::npos) text[of] = '\n';
  return text;
}

std::string lineFor(const WorldBoard& board, int course) {
  const WorldCourse* c = board.course(course);
  const int total = c ? c->total : 0;
  const RunOutcome outcome = board.verdict(course);
  switch (outcome.state) {
    case RunOutcome::State::Valid: return twoLines(worldRankText(outcome.rank, total));
    case RunOutcome::State::Waiting: return "World: your run waits to be sent";
    case RunOutcome::State::Judging: return "World: your run is being checked";
    case RunOutcome::State::Invalid: return "World: your run did not count";
    case RunOutcome::State::NotQueued: return "World: your run was not sent";
    // With no verdict, control leaves the switch for the player's standing below; an empty result
    // hides the line.
    case RunOutcome::State::None: break;
  }
  if (c && c->mine) return twoLines(worldRankText(c->mine->rank, total));
  return {};
}

}  // namespace

void WorldResult::follow(Engine& engine, WorldBoard& board) {
  if (engine.sceneGeneration() != scene_) {
    scene_ = engine.sceneGeneration();
    trial_ = engine.findComponent<TimeTrial>();
    SceneObject* panel = trial_ ? engine.findObject(kPanel) : nullptr;
    Transform* line = panel ? panel->transform().find(kLine) : nullptr;
    // Cleared first, so a scene without the panel leaves no line and follow stops at the check
    // below.
    line_ = nullptr;
    if (line) {
      line_ = line->object().getComponent<UiText>();
      course_ = trial_->craft ? trial_->craft->course().level() : -1;
      // What the board says of the course is fresh by the time the race is over.
      if (board.enabled()) board.refreshCourses();
    }
  }
  UiText* text = line_.get();
  if (!text || course_ < 0) return;
  const std::string words = board.enabled() ? lineFor(board, course_) : std::string();
  // Text already split is not wrapped again: wrapWords breaks at spaces only, would take
  // "12th\nof" as one word and put "340" on a third line.
  text->text = words.find('\n') == std::string::npos ? wrapWords(words, kColumns) : words;
  if (text->object().activeSelf() != !words.empty()) text->object().setActive(!words.empty());
}

}  // namespace rw
