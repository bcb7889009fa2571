// Costs of the engine's per-frame dispatch and its tag index.
//
// Dispatch: onFrame to 10,000 behaviours through the engine, next to a plain loop of
// virtual calls over the same objects, in one run, so the ratio is read off directly.
// Tag lookup: collecting all objects with a tag in a scene of 10,000 objects, of which
// a varying number carry it; the cost should follow the number found, not the scene.
#include <benchmark/benchmark.h>

#include "platform/core/CoreModule.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"

using namespace rw;

namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void onFrame() override { angle += 0.5f; }
};

struct DispatchScene {
  Engine engine;
  std::vector<Spinner*> spinners;
  DispatchScene() {
    for (int i = 0; i < 10000; ++i)
      spinners.push_back(engine.createObject("S")->addComponent<Spinner>());
    engine.frame(1.f / 60);  // start them all
  }
};

DispatchScene& dispatchScene() {
  static DispatchScene scene;
  return scene;
}

}  // namespace

// The engine's own onFrame pass (the same code the frame runs, with its checks).
static void BM_EngineFrameDispatch(benchmark::State& state) {
  auto& s = dispatchScene();
  for (auto _ : state) {
    s.engine.dispatchFrameForBenchmark();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EngineFrameDispatch);

// The floor: a plain loop of virtual calls over the same objects.
static void BM_PlainVirtualLoop(benchmark::State& state) {
  auto& s = dispatchScene();
  std::vector<Behaviour*> list(s.spinners.begin(), s.spinners.end());
  for (auto _ : state) {
    for (Behaviour* b : list) b->onFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoop);

// All active objects with a tag, in a scene of 10,000 objects; range(0) carry the tag.
static void BM_FindAllWithTag(benchmark::State& state) {
  Engine engine;
  const int tagged = static_cast<int>(state.range(0));
  const int every = 10000 / tagged;
  for (int i = 0; i < 10000; ++i) {
    auto* o = engine.createObject("O");
    o->setTag(i % every == 0 ? "Enemy" : "Scenery");
  }
  std::vector<SceneObject*> found;
  for (auto _ : state) {
    engine.findAllWithTag("Enemy", found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_FindAllWithTag)->Arg(10)->Arg(100)->Arg(1000);

int main(int argc, char** argv) {
  registerCoreTypes();
  RW_REGISTER_TYPE(Spinner, Behaviour, nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
