// TimeTrial: the loop of a time trial around the race. It times each run in physics steps
// from the step the lights release the craft to the step the gate accepts it (RunRecorder:
// the same inputs give the same time at any frame rate), takes the time at every ring
// passed (the split), keeps the best run of each course with its medal (TrialRecords) and
// its inputs (RunFile, so anyone can replay it), shows the split against the best as each
// ring is passed and the best time under the clock, fills the level-complete panel's time,
// best, the medal won (its picture and its name), the next medal to race for with its time,
// and "New record!", records the craft's path and replays the best run's path as a
// translucent ghost (GhostTrack), or, once the course's gold is won and the player chose it
// on the level selection (prefkeys::raceAuthor), the course's author run's (AuthorRun).
// R on the keyboard (Y on a gamepad) or the race panel's
// restart button restart the race through the race's own Restart, except while the quit
// dialog is open.
//
// It only reads the race: it never moves the craft, counts a ring or changes the clock (its
// recorder hands the craft the input it would have had).
// The ghost is a copy of a template with no collider and no behaviour, so it can touch
// nothing; the settings switch GhostOff (a preference, 1: no ghost) turns it off. A rival's
// run handed to the race (RivalGhost: the world record's) is replayed the same way as a
// second ghost in its own tint, beside the best's or instead of it, whatever GhostOff says:
// the player asked to race it.
//
// Depends on: core, render (the medal pictures), ui (texts and pictures), the race
// (JetSkiControls, the course table).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "race/GhostTrack.h"
#include "race/RunRecorder.h"
#include "race/TrialRecords.h"

namespace rw {

class JetSkiControls;
class UiImage;
class UiText;

namespace prefkeys {
// 1: the best run's ghost is not shown. Absent or 0: it is.
inline constexpr const char* GhostOff = "GhostOff";
}  // namespace prefkeys

class TimeTrial : public Behaviour {
 public:
  // ---- The loop's state (runtime) ----
  float BestTime = 0;  // seconds of the course's best run; 0 when none
  float LastTime = 0;  // seconds of the run this race finished; 0 when none
  int32_t Medal = 0;   // of that run: 0 none, 1 bronze, 2 silver, 3 gold, 4 wake
  int32_t BestMedal = 0;
  // The medal to race for next, the one above the best's (numbered as Medal), and its time;
  // 0 and 0 once every medal is won.
  int32_t NextMedal = 0;
  float NextMedalTime = 0;
  std::vector<float> MedalTimes;  // the course's four medal times, bronze first
  float SplitDelta = 0;           // seconds against the best at the last ring passed; 0 before any
  bool NewRecord = false;
  bool GhostActive = false;   // the ghost is being replayed
  bool RacingAuthor = false;  // the ghost is the author run's, not the best's
  Ref<SceneObject> Ghost;
  bool RivalActive = false;  // the rival's ghost is being replayed
  Ref<SceneObject> RivalGhostObject;

  // ---- Designer ----
  Ref<JetSkiControls> craft;
  std::shared_ptr<Template> ghostTemplate;
  // The rival's ghost: the ghost's template in this tint (its alpha kept).
  Color rivalTint{1.f, 0.4f, 0.15f, 1.f};
  Ref<SceneObject> best;  // under the clock, shown when the course has a best time
  Ref<UiText> bestText;
  Ref<SceneObject> split;  // shown for splitSeconds after each ring
  Ref<UiText> splitText;
  float splitSeconds = 1.5f;
  Color aheadColor{0.35f, 1.f, 0.45f, 1.f};
  Color behindColor{1.f, 0.35f, 0.3f, 1.f};
  // The level-complete panel.
  Ref<UiText> resultTime;
  Ref<UiText> resultBest;
  Ref<UiText> resultMedal;
  Ref<SceneObject> newRecordBadge;
  Ref<UiImage> medalMark;  // the run's medal, or the empty place of one
  Ref<UiText> resultNext;  // "Next: Gold 32.50", or "All medals won!"
  Ref<UiImage> nextMark;   // the next medal's mark beside it (the wake's once all are won)
  std::vector<std::shared_ptr<Sprite>> medalSprites;  // bronze, silver, gold, wake
  std::shared_ptr<Sprite> noMedalSprite;

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onLateFrame() override;

  // The race's Restart, unless the quit dialog is open. Bound to the race panel's button.
  void InstantRestart();

  // This race's run as the craft drives it; null before the race starts or without a craft.
  RunRecorder* run() const { return run_.get(); }

 private:
  bool released() const;
  bool racing() const;
  void loadBest();
  void loadGhost();
  std::optional<GhostTrack> authorGhost();
  void recordPose();
  // What the player sees of the craft: its riding model, or the model the race rolls.
  const Transform* visibleModel() const;
  void loadRival();
  void replayGhost();
  // Puts `ghost` where `track` was after the steps raced so far; false once it has ended.
  bool replay(const GhostTrack& track, SceneObject& ghost);
  SceneObject* placeGhost(const GhostTrack& track);
  void takeSplits();
  void showSplit(float delta);
  void finish();
  void showBest();
  void aimAtNextMedal();
  void fillResults();

  int level_ = 0;
  TrialRecords records_;
  std::vector<int32_t> bestSplits_;
  std::vector<int32_t> splits_;
  bool finished_ = false;
  float splitShownUntil_ = -1;
  GhostTrack recording_;
  std::optional<GhostTrack> ghostTrack_;
  std::optional<GhostTrack> rivalTrack_;
  uint64_t stepsSinceRelease_ = 0;
  std::shared_ptr<RunRecorder> run_;
};

}  // namespace rw
