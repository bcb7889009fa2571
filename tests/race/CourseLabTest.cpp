// The course lab's own pieces: the track's text form, and the craft model the author search
// runs on, which must drive a course as the engine does.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AuthorLine.h"
#include "CourseRace.h"
#include "CraftModel.h"
#include "TrackFile.h"
#include "platform/core/Engine.h"
#include "race/JetSkiControls.h"
#include "tests/race/AuthorRuns.h"

namespace rw::test {
namespace {

using namespace rw::courselab;

TEST(CourseLabTrack, WritesStretchesAndReadsThemBack) {
  InputTrack track(3, StepInput{true, false, 0});
  track.push_back({false, true, 1});
  track.push_back({false, false, -1});
  track.insert(track.end(), 2, StepInput{true, false, 1});
  const std::string text = writeTrack(4, track);
  EXPECT_EQ(text, "courselab-track 1\ncourse 4\n3 W\n1 BR\n1 L\n2 WR\n");
  int level = -1;
  std::string error;
  const auto back = readTrack(text, level, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(level, 4);
  EXPECT_EQ(*back, track);
}

TEST(CourseLabTrack, RefusesWhatIsNotATrackWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "not a course lab track"},
      {"courselab-track 2\ncourse 1\n", "not a course lab track"},
      {"courselab-track 1\nlevel 1\n", "no course line"},
      {"courselab-track 1\ncourse 1\n3 WX\n", "bad stretch \"3 WX\""},
      {"courselab-track 1\ncourse 1\n0 W\n", "bad stretch \"0 W\""},
      {"courselab-track 1\ncourse 1\n-2 W\n", "bad stretch \"-2 W\""},
      {"courselab-track 1\ncourse 1\n2000000 W\n", "bad stretch \"2000000 W\""},
      {"courselab-track 1\ncourse 1\n3 W\nmany W\n", "unreadable stretch"},
  };
  for (const auto& [text, reason] : cases) {
    int level = -1;
    std::string error;
    EXPECT_FALSE(readTrack(text, level, error)) << text;
    EXPECT_EQ(error, reason) << text;
  }
}

// A course's author run (which touches nothing) driven in the model and, step for step, in
// the engine: the craft is in the same place at every step, to a centimetre, and both pass
// every ring of the quota.
TEST(CourseLabModel, DrivesACourseAsTheEngineDoes) {
  CourseRace race;
  for (int level : {0, 5, 9}) {
    std::string error;
    const auto track = authorRun(level, error);
    ASSERT_TRUE(track) << error;
    const ModelCourse shapes = ModelCourse::read(race, level);
    const CraftModel model(shapes, 0, 0);
    std::vector<Vec3> places;
    const CourseRunResult r = race.race(
        level, std::make_shared<TrackDrive>(*track), 200 * 50,
        [&](const JetSkiControls& craft) { places.push_back(craft.transform().position()); });
    CraftState s = model.start();
    float worst = 0;
    for (size_t i = 0; i < track->size() && i < places.size(); ++i) {
      model.step(s, (*track)[i].drive());
      worst = std::max(worst, (s.position - places[i]).length());
    }
    EXPECT_LT(worst, 0.01f) << "level " << level;
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_TRUE(s.finished) << "level " << level;
    EXPECT_EQ(s.touches, 0) << "level " << level;
    EXPECT_EQ(s.steps, r.steps) << "level " << level;
  }
}

}  // namespace
}  // namespace rw::test
