// Shared set-up of the scene file tests: an engine, a loader reading the test templates,
// and helpers that load a scene from text and build it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiModule.h"
#include "tests/scene/testkit/GuiProbe.h"
#include "tests/scene/testkit/ScenarioProbe.h"

namespace rw::test {

inline std::filesystem::path testScenes() { return RINGWAKE_TEST_SCENES; }
inline std::filesystem::path testTemplates() { return testScenes() / "templates"; }

class SceneFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerUiTypes();
    registerScenarioProbe();
    registerGuiProbe();
  }
  void SetUp() override { LogRecord::instance().setEcho(false); }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  std::optional<scene::SceneTree> load(const std::string& text,
                                       const std::string& label = "test.json") {
    errors = scene::LoadErrors();
    scene::SceneLoader loader(engine, testTemplates());
    return loader.loadSceneText(text, label, errors);
  }
  // Loads and builds; fails the test with the errors when the text does not load.
  bool loadAndBuild(const std::string& text) {
    auto tree = load(text);
    EXPECT_TRUE(tree.has_value()) << errors.text();
    if (!tree) return false;
    engine.beginBuild();
    scene::SceneLoader loader(engine, testTemplates());
    tree->build(engine, [&](const std::string& n) { return loader.loadTemplate(n, errors); });
    engine.endBuild();
    return true;
  }

  Engine engine;
  scene::LoadErrors errors;
};

}  // namespace rw::test
