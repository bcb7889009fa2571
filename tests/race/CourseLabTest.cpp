// The course lab's own pieces: the craft model the author search runs on, which must drive a
// course as the engine does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AuthorLine.h"
#include "CourseRace.h"
#include "CraftModel.h"
#include "platform/core/Engine.h"
#include "race/JetSkiControls.h"
#include "race/RunRecorder.h"
#include "tests/race/AuthorRuns.h"

namespace rw::test {
namespace {

using namespace rw::courselab;

// A course's author run (which touches nothing) driven in the model and, step for step, in
// the engine: the craft is in the same place at every step, to a centimetre, and both pass
// every ring of the quota.
TEST(CourseLabModel, DrivesACourseAsTheEngineDoes) {
  CourseRace race;
  for (int level : {0, 5, 9}) {
    std::string error;
    const auto run = authorRun(level, error);
    ASSERT_TRUE(run) << error;
    const ModelCourse shapes = ModelCourse::read(race, level);
    const CraftModel model(shapes, 0, 0);
    std::vector<Vec3> places;
    const CourseRunResult r = race.race(
        level, std::make_shared<RunReplay>(run->inputs), 200 * 50,
        [&](const JetSkiControls& craft) { places.push_back(craft.transform().position()); });
    CraftState s = model.start();
    float worst = 0;
    for (size_t i = 0; i < run->inputs.size() && i < places.size(); ++i) {
      model.step(s, run->inputs[i]);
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
