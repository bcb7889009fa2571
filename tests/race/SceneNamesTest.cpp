// The names the scene files and scripted runs fixed stay the registered names, in the
// declared order, while the code names the members and classes for what they are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "race/RocketLauncher.h"
#include "tests/race/CraftFixture.h"

namespace rw::test {
namespace {

using SceneNames = CraftFixture;

TEST_F(SceneNames, TheCraftKeepsItsFieldNamesInTheirDeclaredOrder) {
  const TypeInfo* info = TypeRegistry::global().find<JetSkiControls>();
  ASSERT_NE(info, nullptr);
  // The vectors are compared whole, so a field added, dropped, renamed or moved in the
  // registration fails here. The odd spelling "neddleIndex" is the registered name itself, and
  // correcting it in this list would break the match.
  const std::vector<std::string> declared = {
      "speed",           "tilt",           "count",         "child0",
      "right",           "left",           "SpeedCheck",    "DecelerateCheck",
      "BrakeCheck",      "TurnRightCheck", "TurnLeftCheck", "TurnRightAcc",
      "TurnLeftAcc",     "StartGame",      "LightsCheck",   "Ring",
      "InsPos",          "MenuPanel",      "Hints",         "Lights",
      "InitialPos",      "HintsInt",       "LightsInt",     "speedoMeterNeedle",
      "needleRotations", "neddleIndex",    "GameOverCheck", "MACheck",
      "LevelRings",      "Music",          "ButtonClick",   "Sounds",
      "Button",          "Button1",        "Button2",       "Env",
      "JetSkiPart",      "Textures",       "GameOver",      "MissionAccomplished",
      "TimeLeft",        "Clock",          "Collectables",  "InsPositions",
      "crossAdsPanel",   "QuitPanel"};
  std::vector<std::string> registered;
  for (const FieldInfo* f : info->fields()) registered.push_back(f->name);
  EXPECT_EQ(registered, declared);
}

TEST_F(SceneNames, TheFilesNamesReachTheMembersTheCodeNames) {
  const TypeInfo* info = TypeRegistry::global().find<JetSkiControls>();
  // The values go in through the C++ members and are read back through the registered names, which
  // shows that each name is bound to the right member and not merely present.
  craft->needleIndex = 7;
  craft->MissionAccomplishedCheck = false;
  craft->SwitchSprites = {std::make_shared<Sprite>("icon_sound_on")};
  EXPECT_EQ(info->field("neddleIndex")->get(*craft), 7);
  EXPECT_EQ(info->field("MACheck")->get(*craft), false);
  // A list of sprites reads as an array of objects, each holding its asset name under "asset".
  EXPECT_EQ(info->field("Sounds")->get(*craft), Json::parse(R"([{"asset": "icon_sound_on"}])"));
  // Each member answers to one name only: looking it up by its C++ name gives null, not an alias.
  for (const char* codeName : {"needleIndex", "MissionAccomplishedCheck", "SwitchSprites"})
    EXPECT_EQ(info->field(codeName), nullptr) << codeName << " is the code's name only";
}

TEST_F(SceneNames, TheRingCountAndTheLauncherKeepTheirSceneNames) {
  // The count is static and outlives the test, so it is set back to 0 below; otherwise later tests
  // in the same process would start with three rings passed.
  HurdleContState::RingsPassed = 3;
  const StaticFieldInfo* temp = TypeRegistry::global().findStatic("HurdleCont.Temp");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->get(), 3);
  HurdleContState::RingsPassed = 0;

  const TypeInfo* launcher = TypeRegistry::global().find("rocketLauncher");
  ASSERT_NE(launcher, nullptr);
  // Lookup by name and lookup by C++ type must give the same TypeInfo object, and create() must
  // then build a real RocketLauncher.
  EXPECT_EQ(launcher, TypeRegistry::global().find<RocketLauncher>());
  EXPECT_EQ(TypeRegistry::global().find("RocketLauncher"), nullptr);
  EXPECT_NE(dynamic_cast<RocketLauncher*>(launcher->create().get()), nullptr);
}

}  // namespace
}  // namespace rw::test
