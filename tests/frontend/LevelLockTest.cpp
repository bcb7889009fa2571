// The padlock of a level button follows the button's interactable state.
#include <gtest/gtest.h>

#include "frontend/FrontendModule.h"
#include "frontend/LevelLock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

using namespace rw;

namespace {

constexpr float kDt = 1.f / 60.f;

// Puts a UiButton and a LevelLock on the same object, with the padlock as its child. The tests
// change the button or the lock and run frames to let LevelLock react.
class LevelLockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFrontendTypes(); }
  void SetUp() override {
    LogRecord::instance().clear();
    installUi(engine);
  }
  // A level button with its padlock child, the lock shown or not as the scene gives it.
  LevelLock& levelButton(bool interactable, bool lockShown) {
    SceneObject* b = engine.createObject("Level");
    button = b->addComponent<UiButton>();
    button->interactable = interactable;
    lock = engine.createObject("Lock", b);
    lock->setActive(lockShown);
    auto* l = b->addComponent<LevelLock>();
    l->Lock = lock;
    return *l;
  }
  // Entries are read without being removed, so a warning counts from SetUp's clearing until the
  // end of the test.
  bool warned() const {
    for (auto& e : LogRecord::instance().entries())
      if (e.level == LogLevel::Warning) return true;
    return false;
  }
  Engine engine;
  UiButton* button = nullptr;
  SceneObject* lock = nullptr;
};

struct LockCase {
  bool interactable;
  bool lockShownByScene;
  bool lockShown;
};

class LevelLockCases : public LevelLockTest, public ::testing::WithParamInterface<LockCase> {};

// All four combinations run, since the state the scene gives the lock must not matter: an open
// button with a visible padlock has it hidden after one frame.
TEST_P(LevelLockCases, TheLockShowsExactlyWhileTheButtonIsClosed) {
  const LockCase c = GetParam();
  levelButton(c.interactable, c.lockShownByScene);
  engine.frame(kDt);
  EXPECT_EQ(lock->activeSelf(), c.lockShown);
}

INSTANTIATE_TEST_SUITE_P(States, LevelLockCases,
                         ::testing::Values(LockCase{false, false, true},
                                           LockCase{false, true, true}, LockCase{true, true, false},
                                           LockCase{true, false, false}),
                         [](const auto& info) {
                           // GoogleTest needs a distinct name for each case, made of letters,
                           // digits and underscores. The two input fields are enough to tell the
                           // four apart.
                           return std::string(info.param.interactable ? "Open" : "Closed") +
                                  (info.param.lockShownByScene ? "LockShownInTheScene"
                                                               : "LockHiddenInTheScene");
                         });

// The lock is switched in both directions after the first frame, so reading the button only at
// start-up would fail here.
TEST_F(LevelLockTest, OpeningTheButtonLaterTakesTheLockAway) {
  levelButton(false, true);
  engine.frame(kDt);
  ASSERT_TRUE(lock->activeSelf());
  button->interactable = true;
  engine.frame(kDt);
  EXPECT_FALSE(lock->activeSelf());
  button->interactable = false;
  engine.frame(kDt);
  EXPECT_TRUE(lock->activeSelf());
}

TEST_F(LevelLockTest, WithoutAButtonItWarnsAndLeavesTheLockAlone) {
  SceneObject* o = engine.createObject("Level");
  lock = engine.createObject("Lock", o);
  o->addComponent<LevelLock>()->Lock = lock;
  engine.frame(kDt);
  EXPECT_TRUE(warned());
  // The lock was never hidden, so still being active means that it was left alone.
  EXPECT_TRUE(lock->activeSelf());
}

TEST_F(LevelLockTest, AMissingOrRemovedLockIsSkipped) {
  levelButton(false, false);
  engine.destroy(lock);
  engine.runFrames(2, kDt);
  EXPECT_FALSE(warned());
  // This second pair replaces the fixture's button and lock pointers, but the first pair stays in
  // the engine. The last frames therefore run a destroyed lock and a null one side by side.
  LevelLock& noLock = levelButton(false, false);
  noLock.Lock = nullptr;
  engine.runFrames(2, kDt);
  EXPECT_FALSE(warned());
}

}  // namespace
