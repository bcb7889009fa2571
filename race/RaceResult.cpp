/*
 * Records the result as flags on the race component, and update turns each flag into its panel.
 * lose and win only set a flag, so the answer comes at the next update, where a latch keeps it
 * from repeating on later frames.
 */
#include "race/RaceResult.h"

#include "race/JetSkiControls.h"

namespace rw {

namespace {
constexpr float kCompletePanelDelay = 2.f;  // seconds of game time after the win
}  // namespace

// Clears the results only; the one-shot latches are left as they are.
void RaceResult::begin() {
  race_.GameOver = false;
  race_.MissionAccomplished = false;
}

void RaceResult::lose() { race_.GameOver = true; }
void RaceResult::win() { race_.MissionAccomplished = true; }
bool RaceResult::lost() const { return race_.GameOver; }
bool RaceResult::won() const { return race_.MissionAccomplished; }

bool RaceResult::racing() const { return race_.raceStart().released() && !won() && !lost(); }

void RaceResult::update() {
  if (race_.GameOver && race_.GameOverCheck) {
    race_.GameFailed();
    race_.GameOverCheck = false;
  }
  if (race_.MissionAccomplished && race_.MissionAccomplishedCheck) {
    race_.invoke("LevelCompleted", kCompletePanelDelay);
    race_.MissionAccomplishedCheck = false;
  }
}

}  // namespace rw
