// One physics step of 1,000 boxes resting on a floor, through the engine's physics
// layer (sync in, Bullet step, pose write-back, contact bookkeeping) and in plain
// Bullet set up the same way. Both worlds settle first. The ratio is printed at the end.
// Run twice: boxes allowed to sleep (as the game runs) and kept awake (worst case).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace rw;

namespace {

// The grid has 1,024 places, so the last row is only partly filled: 1,000 boxes take 31 full rows
// and 8 places of the 32nd.
constexpr int kSide = 32;  // 32 x 32 grid, trimmed to kBoxes
constexpr int kBoxes = 1000;
constexpr float kSpacing = 1.5f;
constexpr float kStep = 0.02f;
// 250 steps of 0.02 s are 5 s of simulated time, longer than the 2 s Bullet by default waits
// before it lets a resting body sleep.
constexpr int kSettleSteps = 250;

// Box i's centre, half a unit up so that a unit cube rests on the floor's top at y = 0. Box 0
// lands at (-24, 0.5, -24) and box 999 at (-13.5, 0.5, 22.5), well inside the floor; the spacing
// leaves gaps of 0.5, so boxes never touch each other.
Vec3 slot(int i) {
  return {(i % kSide - kSide / 2) * kSpacing, 0.5f, (i / kSide - kSide / 2) * kSpacing};
}

// The switch is a Bullet global, so it must be set before settling, and each benchmark puts it
// back to false at its end.
void setAwake(const benchmark::State& state) { gDisableDeactivation = state.range(0) != 0; }

void BM_LayerStep(benchmark::State& state) {
  setAwake(state);
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);
  SceneObject* floor = engine.createObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<BoxCollider>()->size = {100, 1, 100};
  for (int i = 0; i < kBoxes; ++i) {
    SceneObject* o = engine.createObject("Box");
    o->transform().setPosition(slot(i));
    o->addComponent<BoxCollider>();
    o->addComponent<RigidBody>();
  }
  for (int i = 0; i < kSettleSteps; ++i) world.physicsStep(kStep);
  for (auto _ : state) world.physicsStep(kStep);
  gDisableDeactivation = false;
}

// Bullet keeps raw pointers to what it is given, so the members' order matters: the world comes
// after the parts it is built from and is destroyed before them.
struct PlainWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents: this matches the layer's floor of 100 x 1 x 100.
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  PlainWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&floor);
    for (int i = 0; i < kBoxes; ++i) {
      // A compound of one box, as the layer builds every body.
      auto compound = std::make_unique<btCompoundShape>();
      compound->addChildShape(btTransform::getIdentity(), &boxShape);
      btVector3 inertia;
      compound->calculateLocalInertia(1.f, inertia);
      // No motion state is passed, so the starting pose is set on the body itself below.
      btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, compound.get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      Vec3 p = slot(i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Bullet scales velocity by (1 - damping)^dt each step. This value, about 0.049, makes that
      // factor 1 / (1 + 0.05 * 0.02), about 0.999.
      body->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));
      world.addRigidBody(body.get());
      compounds.push_back(std::move(compound));
      bodies.push_back(std::move(body));
    }
  }
  // The bodies and the floor are destroyed before the world, being declared after it, so they must
  // leave it first.
  ~PlainWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

void BM_PlainBulletStep(benchmark::State& state) {
  setAwake(state);
  PlainWorld w;
  // With zero substeps allowed, Bullet advances by exactly the step given, without accumulating or
  // interpolating time.
  for (int i = 0; i < kSettleSteps; ++i) w.world.stepSimulation(kStep, 0);
  for (auto _ : state) w.world.stepSimulation(kStep, 0);
  gDisableDeactivation = false;
}

// Name and argument form the run's name, such as BM_LayerStep/awake:0, which the reporter looks
// up; the unit must stay microseconds to match its printout.
BENCHMARK(BM_LayerStep)->ArgName("awake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBulletStep)->ArgName("awake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Prints the layer's time over plain Bullet's for each setting after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.report_big_o && !r.report_rms) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* arg : {"awake:0", "awake:1"}) {
      auto layer = times_.find(std::string("BM_LayerStep/") + arg);
      auto plain = times_.find(std::string("BM_PlainBulletStep/") + arg);
      // A benchmark left out by a filter has no entry, so its setting prints no ratio.
      if (layer == times_.end() || plain == times_.end() || plain->second <= 0) continue;
      std::printf("%s: layer %.1f us, plain Bullet %.1f us, ratio %.3f\n", arg, layer->second,
                  plain->second, layer->second / plain->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  registerPhysicsTypes();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
