// The game's executable with the test-only behaviours registered beside the game's own, so
// scripted scenarios can drive ScenarioProbe and GuiProbe.
#include "app/EngineSetup.h"
#include "app/Main.h"
#include "tests/scene/testkit/GuiProbe.h"
#include "tests/scene/testkit/ScenarioProbe.h"

int main(int argc, char** argv) {
  rw::app::registerGameTypes();
  rw::test::registerScenarioProbe();
  rw::test::registerGuiProbe();
  return ringwakeMain(argc, argv);
}
