// The race run headless: what only a player sees or hears is never made.
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"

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

}  // namespace
}  // namespace rw::test
