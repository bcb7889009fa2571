// A run raced in the window, at the window's own uneven pace (real time, as a player's
// session runs: each frame as long as the software renderer took), is kept by the time trial
// and verifies to its own hundredth, the same run as the headless one at a fixed rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "app/RunVerifier.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/RaceState.h"
#include "race/RunFile.h"

using namespace rw;

namespace {

constexpr int kLevel = 1;

// The demo driver's race of the course, run by `frame`; the run file the time trial kept.
std::string race(Engine& engine, const std::function<void()>& frame) {
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
  MenuManagerState::CurrentLevel = kLevel;
  MenuManagerState::CurrentRings = courseRingQuota(kLevel);
  EXPECT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
  auto* craft = engine.findComponent<JetSkiControls>();
  if (!craft) return {};
  craft->object().getComponent<RaceBot>()->setEnabled(true);
  for (int i = 0; i < 20000 && !craft->result().won() && !craft->result().lost(); ++i) frame();
  frame();  // the time trial keeps the run at the end of the winning frame
  EXPECT_TRUE(craft->result().won());
  return engine.saves().read(RunFile::fileName(kLevel)).bytes;
}

}  // namespace

TEST(RunWindow, ARunRacedInTheWindowAtItsOwnPaceVerifies) {
  if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
  Engine engine;
  std::string why;
  ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, why)) << why;
  // A small window keeps the software renderer's frames short, and uneven all the same.
  auto session = WindowSession::open(
      engine, WindowOptions{.width = 320, .height = 180, .vsync = false, .frameCap = 0}, why);
  ASSERT_NE(session, nullptr) << why;
  const std::string windowed = race(engine, [&] { session->frame(); });
  const WindowRunReport report = session->report();
  const std::string headless = race(engine, [&] { engine.frame(1.f / 60); });
  ASSERT_FALSE(windowed.empty());
  const app::RunVerdict v = app::RunVerifier(engine).verify(windowed);
  EXPECT_TRUE(v.valid()) << v.reason;
  EXPECT_EQ(windowed, headless) << "the window's run is not the headless one";
  std::string error;
  const std::optional<RunFile> run = RunFile::decode(windowed, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(v.time, run->time);
  std::printf(
      "raced in the window in %llu frames (median %.1f ms, 99th percentile %.1f ms): "
      "%.2f s, verified\n",
      static_cast<unsigned long long>(report.frames), report.medianFrameMs, report.p99FrameMs,
      run->time / 100.0);
}
