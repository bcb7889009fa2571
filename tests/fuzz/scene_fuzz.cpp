// Feeds arbitrary bytes to the scene loader as a scene file. Whatever it accepts is built
// into an engine, run for a frame, written back out, and the written text must load
// again: a scene the game saves is a scene the game can read. Templates come from the
// scene tests' own folder, so copies, cycles and broken templates are reachable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/CoreModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneWriter.h"
#include "tests/scene/testkit/ScenarioProbe.h"

namespace {

std::optional<rw::scene::SceneTree> load(rw::Engine& engine, std::string_view text) {
  rw::scene::LoadErrors errors;
  rw::scene::SceneLoader loader(engine, RINGWAKE_FUZZ_TEMPLATES);
  auto tree = loader.loadSceneText(text, "fuzz.json", errors);
  // A refused file always says why; an accepted one has nothing to say.
  if (tree.has_value() == !errors.empty() || (!tree && errors.text().empty())) __builtin_trap();
  return tree;
}

void build(rw::Engine& engine, const rw::scene::SceneTree& tree) {
  rw::scene::LoadErrors errors;
  rw::scene::SceneLoader loader(engine, RINGWAKE_FUZZ_TEMPLATES);
  engine.beginBuild();
  tree.build(engine, [&](const std::string& n) { return loader.loadTemplate(n, errors); });
  engine.endBuild();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rw::registerCoreTypes();
  rw::test::registerScenarioProbe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::LogRecord::instance().setEcho(false);
  rw::LogRecord::instance().clear();
  rw::Engine engine;
  engine.assets().add(std::make_shared<rw::test::ProbeSound>("Horn"));
  auto tree = load(engine, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!tree) return 0;
  build(engine, *tree);
  engine.frame(1.f / 60);
  const std::string written = rw::scene::writeScene(engine).dump();
  rw::Engine again;
  again.assets().add(std::make_shared<rw::test::ProbeSound>("Horn"));
  if (!load(again, written)) __builtin_trap();
  return 0;
}
