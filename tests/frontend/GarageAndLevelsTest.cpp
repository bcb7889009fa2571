/*
 * Checks the garage's paint choice and the way from the level buttons to the race, on the menu
 * scene that MenuFixture builds. Each test calls start(), which loads that scene and runs its
 * first frame, then reads the result from panels, paints, preferences or recorded audio and ad
 * calls. Looking at those records also empties them, so a test that counts from a certain point
 * first looks once and drops the result. Preferences meant to act at start-up are set before
 * start().
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/PreferenceStore.h"
#include "tests/frontend/MenuFixture.h"

using namespace rw;
using rw::test::MenuFixture;

namespace {

class GarageAndLevelsTest : public MenuFixture {
 protected:
  std::string interactableButtons(const MenuManager& m) const {
    std::string s;
    for (size_t i = 0; i < m.LevelSelectionpanel->childCount(); ++i)
      s += m.LevelSelectionpanel->child(i)->getComponent<UiButton>()->interactable ? '1' : '0';
    return s;
  }
};

TEST_F(GarageAndLevelsTest, LevelButtonsOpenUpToLevelsCompleted) {
  struct Case {
    int32_t levelsCompleted;
    const char* enabled;
  };
  // Buttons 0 up to and including LevelsCompleted open, so 3 gives four ones. INT_MAX guards
  // against adding one to the stored value, which would overflow, and -5 must not open even the
  // first button.
  const Case cases[] = {
      {0, "1000000000"},       {3, "1111000000"},  {9, "1111111111"},
      {10, "1111111111"},  // every level done: all ten, and nothing past them
      {INT_MAX, "1111111111"}, {-5, "0000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelsCompleted " + std::to_string(c.levelsCompleted));
    prefs().setInt("LevelsCompleted", c.levelsCompleted);
    EXPECT_EQ(interactableButtons(start()), c.enabled);
  }
}

// The fixture gives the craft's material no texture, so paints[0] can only come from start-up.
TEST_F(GarageAndLevelsTest, StartUpPaintsTheGarageCraftWithTheFirstPaint) {
  MenuManager& m = start();
  EXPECT_EQ(m.TexInt, 0);
  EXPECT_EQ(paintOn(m, 0), paints[0]);
  EXPECT_EQ(paintOn(m, 1), paints[0]);
}

TEST_F(GarageAndLevelsTest, GarageClickShowsTheCraftAndTheGarage) {
  MenuManager& m = start();
  EXPECT_FALSE(m.JetSki->activeSelf());
  m.GarageClick();
  EXPECT_TRUE(m.JetSki->activeSelf());
  EXPECT_EQ(panels(m), "01000000");
}

TEST_F(GarageAndLevelsTest, PaintStepsStopAtBothEnds) {
  struct Step {
    void (MenuManager::*op)();
    int32_t texInt;
  };
  // The four paints have indices 0 to 3. A press at either end leaves the index alone but still
  // makes its click.
  const Step steps[] = {
      {&MenuManager::LeftTextureClick, 0},  {&MenuManager::RightTextureClick, 1},
      {&MenuManager::RightTextureClick, 2}, {&MenuManager::RightTextureClick, 3},
      {&MenuManager::RightTextureClick, 3}, {&MenuManager::RightTextureClick, 3},
      {&MenuManager::LeftTextureClick, 2},  {&MenuManager::LeftTextureClick, 1},
      {&MenuManager::LeftTextureClick, 0},  {&MenuManager::LeftTextureClick, 0},
  };
  MenuManager& m = start();
  clicksSinceLastLook();
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    (m.*s.op)();
    EXPECT_EQ(m.TexInt, s.texInt);
    EXPECT_EQ(paintOn(m, 0), paints[size_t(s.texInt)]);
    EXPECT_EQ(paintOn(m, 1), paints[size_t(s.texInt)]);
    EXPECT_EQ(clicksSinceLastLook(), 1);
  }
}

TEST_F(GarageAndLevelsTest, ConfirmingPaintTwoSavesItAndOpensTheLevelSelection) {
  MenuManager& m = start();
  m.GarageClick();
  m.RightTextureClick();
  m.RightTextureClick();
  clicksSinceLastLook();
  m.NextGarageClick();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 2);
  EXPECT_EQ(clicksSinceLastLook(), 2) << "its own click and that of MissionsClick";
  EXPECT_EQ(panels(m), "00100000");
}

TEST_F(GarageAndLevelsTest, APaintListedTwiceSavesItsHighestIndex) {
  // Red sits at indices 0, 2 and 4, blue at 1 and 3. Confirming index 0 saves 4, because the
  // texture on the craft is matched against the list and the last match wins. The step right then
  // reaches blue and saves 3, which shows that saving 4 did not move TexInt.
  auto red = std::make_shared<Texture>("red");
  auto blue = std::make_shared<Texture>("blue");
  beforeStart = [&](MenuManager& menu) { menu.Textures = {red, blue, red, blue, red}; };
  MenuManager& m = start();
  m.NextGarageClick();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 4);
  m.RightTextureClick();
  m.NextGarageClick();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 3);
}

TEST_F(GarageAndLevelsTest, ComingBackShowsPaintZeroButKeepsTheSavedPaint) {
  MenuManager& first = start();
  first.RightTextureClick();
  first.RightTextureClick();
  first.NextGarageClick();
  ASSERT_EQ(prefs().getInt("SelectedTexture"), 2);
  // A requested load happens at the start of the next frame, so each one is followed by a frame.
  engine.loadScene(2);
  engine.frame(kDt);
  engine.loadScene(1);
  engine.frame(kDt);
  // The scene was built anew, so its manager is looked up again instead of using the earlier
  // reference.
  MenuManager* again = engine.findComponent<MenuManager>(true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->TexInt, 0);
  EXPECT_EQ(paintOn(*again, 0), paints[0]);
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 2);
}

TEST_F(GarageAndLevelsTest, LevelRingsSelectionOnlyStoresTheQuota) {
  MenuManager& m = start();
  clicksSinceLastLook();
  m.LevelRingsSelection(17);
  EXPECT_EQ(MenuManager::CurrentRings, 17);
  EXPECT_EQ(MenuManagerState::CurrentRings, 17) << "the same variable the race reads";
  EXPECT_EQ(clicksSinceLastLook(), 0);
  EXPECT_EQ(panels(m), "10000000");
}

TEST_F(GarageAndLevelsTest, LevelSelectionLoadsTheRaceOneSecondLater) {
  MenuManager& m = start();
  m.MissionsClick();
  clicksSinceLastLook();
  adsShownSinceLastLook();
  m.LevelSelection(4);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 4);
  EXPECT_EQ(panels(m), "00000001");
  EXPECT_EQ(clicksSinceLastLook(), 1);
  EXPECT_EQ(adsShownSinceLastLook(), 1);
  // One second is 60 frames of 1/60 s: after 59 the call is still pending, and the next frame runs
  // it.
  engine.runFrames(59, kDt);
  EXPECT_TRUE(m.isInvoking("LevelToLoad"));
  engine.frame(kDt);
  EXPECT_FALSE(m.isInvoking("LevelToLoad"));
  EXPECT_EQ(clicksSinceLastLook(), 1) << "LevelToLoad clicks once more before the load";
  EXPECT_EQ(engine.activeSceneIndex(), 1) << "the load happens at the start of the next frame";
  engine.frame(kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 2);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 4);
}

}  // namespace
