#include "race/TimeTrial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/SaveFiles.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "race/AuthorRun.h"
#include "race/BestRun.h"
#include "race/CourseTable.h"
#include "race/CraftRide.h"
#include "race/JetSkiControls.h"
#include "race/RivalGhost.h"

namespace rw {

namespace {

const char* const kMedalNames[] = {"No medal", "Bronze medal", "Silver medal", "Gold medal",
                                   "Wake medal"};

std::string seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

// "-0.42" ahead of the best, "+0.31" behind it.
std::string signedSeconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", s);
  return text;
}

void setText(const Ref<UiText>& t, const std::string& text) {
  if (UiText* widget = t.get()) widget->text = text;
}

// Accepts null, and leaves an object alone that is already in the wanted state.
void setShown(SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

// Every part under `t` drawn in `color`, glowing in it as brightly as it glowed before, each
// part's own alpha kept.
void tint(Transform& t, Color color) {
  if (MeshRenderer* r = t.object().getComponent<MeshRenderer>()) {
    Material& m = r->material();
    m.color = Color{color.r, color.g, color.b, m.color.a};
    const float glow = std::max({m.emission.r, m.emission.g, m.emission.b});
    m.emission = Color{color.r * glow, color.g * glow, color.b * glow, m.emission.a};
  }
  for (Transform* c : t.children()) tint(*c, color);
}

}  // namespace

bool TimeTrial::released() const { return craft && craft->raceStart().released(); }

bool TimeTrial::racing() const { return craft && craft->result().racing(); }

// ---- Race start --------------------------------------------------------------------

void TimeTrial::onStart() {
  if (!craft) {
    logWarning("TimeTrial: no craft to time; the time trial is off for this race");
    return;
  }
  level_ = craft->course().level();
  run_ = std::make_shared<RunRecorder>();
  craft->setDriveInputSource(run_);
  const rw::MedalTimes times = courseMedalTimes(level_);
  MedalTimes.clear();
  for (int i = 0; i < kMedalCount; ++i) MedalTimes.push_back(times[i]);
  loadBest();
  aimAtNextMedal();
  loadRival();
  loadGhost();
  showBest();
  setShown(split.get(), false);
}

void TimeTrial::loadBest() {
  records_ = TrialRecords::load(engine().saves());
  const CourseRecord* best = records_.find(level_);
  if (!best) return;
  BestTime = fromHundredths(best->time);
  BestMedal = static_cast<int32_t>(medalFor(level_, BestTime));
  bestSplits_ = best->splits;
  // The best's inputs are checked as the race starts, as its ghost is: a damaged file is set
  // aside now rather than handed on by the next reader.
  RunFile::load(engine().saves(), level_, best->time);
}

void TimeTrial::aimAtNextMedal() {
  const MedalTarget next = nextMedalTarget(level_, static_cast<rw::Medal>(BestMedal));
  NextMedal = static_cast<int32_t>(next.medal);
  NextMedalTime = next.seconds;
}

void TimeTrial::loadRival() {
  const RivalGhost* rivals = engine().subsystem<RivalGhost>();
  const RivalRun* rival = rivals ? rivals->of(level_) : nullptr;
  if (!rival || rival->track.samples.empty()) return;
  rivalTrack_ = rival->track;
  SceneObject* ghost = placeGhost(*rivalTrack_);
  if (!ghost) {
    rivalTrack_.reset();
    return;
  }
  ghost->setName("RivalGhost");
  tint(ghost->transform(), rivalTint);
  RivalGhostObject = ghost;
}

void TimeTrial::loadGhost() {
  if (!craft) return;
  // Raced alone, the world record's ghost takes the place of the player's own.
  if (rivalTrack_) {
    const RivalGhost* rivals = engine().subsystem<RivalGhost>();
    if (rivals && rivals->of(level_) && !rivals->of(level_)->withBest) return;
  }
  ghostTrack_ = authorGhost();
  RacingAuthor = ghostTrack_.has_value();
  if (!ghostTrack_ && engine().prefs().getInt(prefkeys::GhostOff) != 1 && BestTime > 0)
    ghostTrack_ = GhostTrack::load(engine().saves(), level_, toHundredths(BestTime));
  if (!ghostTrack_) return;
  SceneObject* ghost = placeGhost(*ghostTrack_);
  if (!ghost) {
    ghostTrack_.reset();
    RacingAuthor = false;
    return;
  }
  Ghost = ghost;
}

SceneObject* TimeTrial::placeGhost(const GhostTrack& track) {
  if (!ghostTemplate) {
    logWarning("TimeTrial: no ghost template; racing without a ghost.");
    return nullptr;
  }
  const GhostPose first = track.samples.front();
  SceneObject* ghost = engine().instantiate(*ghostTemplate, first.position, first.rotation);
  // Out of sight until the lights release both crafts.
  ghost->setActive(false);
  return ghost;
}

// The author's ghost, when the player chose it for this course and has won its gold (the
// choice stays with the course; a best that fell below gold, records reset, races the
// best's ghost again). The choice is the player's own, so the ghost switch, which is about
// the best's ghost, does not turn it off.
std::optional<GhostTrack> TimeTrial::authorGhost() {
  if (engine().prefs().getInt(prefkeys::raceAuthor(level_)) != 1) return std::nullopt;
  if (BestMedal < static_cast<int32_t>(rw::Medal::Gold)) return std::nullopt;
  const auto author = engine().assets().find<AuthorRun>(AuthorRun::assetName(level_));
  if (!author) return std::nullopt;
  return author->ghost;
}

void TimeTrial::showBest() {
  setShown(best.get(), BestTime > 0);
  setText(bestText, "BEST " + seconds(BestTime));
}

// ---- During the race -----------------------------------------------------------------

void TimeTrial::onPhysicsStep() {
  if (!released()) return;
  // Sampled before this step moves the craft: the pose the previous step left, so the
  // first sample is the start line.
  if (racing()) recordPose();
  // Counts on after the finish, when recording has stopped, so the ghost can complete its own run.
  ++stepsSinceRelease_;
}

void TimeTrial::recordPose() {
  if (recording_.samples.empty()) {
    recording_.level = level_;
    recording_.step = engine().time().fixedDeltaTime;
  }
  if (recording_.samples.size() >= GhostTrack::kMaxSamples) return;
  const Transform& t = craft->transform();
  GhostPose pose;
  pose.position = t.position();
  pose.rotation = t.rotation();
  // The hull as it shows: the race's roll of the model and the ride's lean, pitch and rise.
  if (const Transform* model = visibleModel()) {
    const Quat toCraft = t.rotation().inverse();
    pose.modelRotation = (toCraft * model->rotation()).normalized();
    pose.modelOffset = toCraft * (model->position() - t.position());
  }
  recording_.samples.push_back(pose);
}

const Transform* TimeTrial::visibleModel() const {
  if (const CraftRide* ride = craft->object().getComponentInChildren<CraftRide>())
    return &ride->transform();
  return craft->child0.get();
}

void TimeTrial::onFrame() {
  if (engine().input().getKeyDown(Key::R)) InstantRestart();
}

void TimeTrial::InstantRestart() {
  if (!craft) return;
  if (craft->quitDialog().isOpen()) return;
  craft->Restart();
}

void TimeTrial::onLateFrame() {
  if (!craft) return;
  takeSplits();
  if (run_->finished() && !finished_) finish();
  replayGhost();
  if (splitShownUntil_ >= 0 && engine().time().time >= splitShownUntil_) {
    setShown(split.get(), false);
    splitShownUntil_ = -1;
  }
}

void TimeTrial::takeSplits() {
  run_->observe(*craft);
  const float step = engine().time().fixedDeltaTime;
  while (splits_.size() < run_->ringSteps().size()) {
    const size_t ring = splits_.size();
    const int32_t split = RunRecorder::hundredths(run_->ringSteps()[ring], step);
    splits_.push_back(split);
    if (ring < bestSplits_.size()) showSplit(fromHundredths(split - bestSplits_[ring]));
  }
}

void TimeTrial::showSplit(float delta) {
  SplitDelta = delta;
  if (UiText* text = splitText.get()) {
    text->text = signedSeconds(delta);
    // An exact tie takes the ahead colour.
    text->color = delta <= 0 ? aheadColor : behindColor;
  }
  setShown(split.get(), true);
  // A new split restarts the display time; -1 means no hiding is due.
  splitShownUntil_ = static_cast<float>(engine().time().time) + splitSeconds;
}

void TimeTrial::replayGhost() {
  if (!released()) return;
  if (SceneObject* ghost = Ghost.get(); ghost && ghostTrack_) {
    GhostActive = replay(*ghostTrack_, *ghost);
    setShown(ghost, GhostActive);
  }
  if (SceneObject* rival = RivalGhostObject.get(); rival && rivalTrack_) {
    RivalActive = replay(*rivalTrack_, *rival);
    setShown(rival, RivalActive);
  }
}

bool TimeTrial::replay(const GhostTrack& track, SceneObject& ghost) {
  // The ghost's clock is the physics steps since the release: the craft moves a step at a
  // time and is drawn where its last step left it, so the ghost is drawn where the run it
  // replays was after as many steps. Both stand still whenever the race does.
  const double at = static_cast<double>(stepsSinceRelease_) * engine().time().fixedDeltaTime;
  if (at > track.duration() + track.step) return false;
  const GhostPose pose = track.poseAt(at);
  ghost.transform().setPosition(pose.position);
  ghost.transform().setRotation(pose.rotation);
  if (Transform* model = ghost.transform().child(0)) {
    model->setLocalRotation(pose.modelRotation);
    model->setLocalPosition(pose.modelOffset);
  }
  return true;
}

// ---- The finish ----------------------------------------------------------------------

void TimeTrial::finish() {
  finished_ = true;
  const float step = engine().time().fixedDeltaTime;
  const int32_t time = RunRecorder::hundredths(run_->gateStep(), step);
  LastTime = fromHundredths(time);
  Medal = static_cast<int32_t>(medalFor(level_, LastTime));
  NewRecord = keepBestRun(engine().saves(), records_, level_, {time, splits_}, recording_,
                          run_->runFile(level_, step, Random::seed()));
  // A run of no time (finished as the lights went out) counts for nothing.
  if (const CourseRecord* best = records_.find(level_)) {
    BestTime = fromHundredths(best->time);
    BestMedal = static_cast<int32_t>(medalFor(level_, BestTime));
    bestSplits_ = best->splits;
  }
  aimAtNextMedal();
  fillResults();
}

void TimeTrial::fillResults() {
  setText(resultTime, "Time " + seconds(LastTime));
  setText(resultBest, "Best " + seconds(BestTime));
  setText(resultMedal, kMedalNames[std::clamp(Medal, 0, kMedalCount)]);
  const auto sprite = [&](int32_t medal) -> std::shared_ptr<Sprite> {
    if (medal < 1 || static_cast<size_t>(medal) > medalSprites.size()) return noMedalSprite;
    return medalSprites[static_cast<size_t>(medal) - 1];
  };
  if (UiImage* mark = medalMark.get()) mark->sprite = sprite(Medal);
  if (NextMedal > 0) {
    setText(resultNext, std::string("Next: ") + medalName(static_cast<rw::Medal>(NextMedal)) + " " +
                            seconds(NextMedalTime));
  } else {
    setText(resultNext, "All medals won!");
  }
  if (UiImage* mark = nextMark.get())
    mark->sprite = sprite(NextMedal > 0 ? NextMedal : kMedalCount);
  setShown(newRecordBadge.get(), NewRecord);
}

}  // namespace rw
