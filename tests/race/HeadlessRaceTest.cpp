// The race run headless: what only a player sees or hears is never made, and leaving out
// what only changes the picture changes nothing of the race.
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/TimeTrial.h"

namespace rw::test {
namespace {

TEST(HeadlessRace, PaintsNoPictureAndRendersNoSongUntilSomethingReadsThem) {
  LogRecord::instance().setEcho(false);
  Engine engine;
  std::string error;
  ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  MenuManagerState::CurrentLevel = 3;
  MenuManagerState::CurrentRings = courseRingQuota(3);
  ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
  engine.findComponent<JetSkiControls>()->object().getComponent<RaceBot>()->setEnabled(true);
  for (int i = 0; i < 60 * 8; ++i) engine.frame(1.f / 60);
  MenuManagerState::CurrentLevel = 0;
  MenuManagerState::CurrentRings = 0;
  for (const char* name :
       {"paint0", "ui_panel_dark", "speedometer", "icon_pause", "ring_stripes"}) {
    auto t = engine.assets().find<Texture>(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_FALSE(t->painted()) << name << " was painted in a headless race";
    EXPECT_GT(t->width * t->height, 0) << name << "'s size is known all the same";
    EXPECT_EQ(t->rgba().size(), static_cast<size_t>(t->width) * t->height * 4) << name;
    EXPECT_TRUE(t->painted()) << name;
  }
  auto music = engine.assets().find<AudioClip>("race_music");
  ASSERT_NE(music, nullptr);
  const float length = music->length();
  EXPECT_GT(length, 10.f);
  EXPECT_EQ(music->samples().size(), static_cast<size_t>(length * music->sampleRate + 0.5f));
}

// The craft's pose after every physics step of one course raced by the demo driver, and
// the time trial's time, with the pictures seen or not.
struct RaceTrace {
  std::vector<float> poses;  // x, y, z and the rotation's four, a step at a time
  float time = 0;
  bool finished = false;
};

RaceTrace raceWith(bool seen, int level) {
  Engine engine;
  std::string error;
  EXPECT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  RenderSystem::current()->setPicturesSeen(seen);
  MenuManagerState::CurrentLevel = level;
  MenuManagerState::CurrentRings = courseRingQuota(level);
  EXPECT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
  auto* craft = engine.findComponent<JetSkiControls>();
  craft->object().getComponent<RaceBot>()->setEnabled(true);
  RaceTrace trace;
  for (int i = 0; i < 100 * 50 && !craft->MissionAccomplished && !craft->GameOver; ++i) {
    engine.frame(0.02f);  // one physics step a frame
    const Vec3 p = craft->transform().position();
    const Quat q = craft->transform().rotation();
    trace.poses.insert(trace.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  trace.finished = craft->MissionAccomplished;
  trace.time = engine.findComponent<TimeTrial>()->LastTime;
  MenuManagerState::CurrentLevel = 0;
  MenuManagerState::CurrentRings = 0;
  return trace;
}

TEST(HeadlessRace, LeavingOutWhatOnlyThePictureShowsChangesNoStepOfTheRace) {
  LogRecord::instance().setEcho(false);
  for (int level : {2, 6}) {
    const RaceTrace seen = raceWith(true, level), unseen = raceWith(false, level);
    ASSERT_TRUE(seen.finished && unseen.finished) << "level " << level;
    EXPECT_GT(seen.time, 0.f);
    EXPECT_EQ(seen.time, unseen.time) << "level " << level;
    ASSERT_EQ(seen.poses.size(), unseen.poses.size()) << "level " << level;
    EXPECT_TRUE(seen.poses == unseen.poses) << "level " << level << ": the craft moved otherwise";
  }
}

}  // namespace
}  // namespace rw::test
