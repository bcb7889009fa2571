/*
 * Turns engine input and called operations into plain counters and values that can be read back
 * after a run. The start and frame hooks poll the input and move the object, while the ops change
 * the same instance directly. One counter is static, so it adds up over every instance in the
 * process, where the others start fresh with each probe.
 */
#include "tests/scene/testkit/ScenarioProbe.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"

namespace rw::test {

int32_t ScenarioProbe::Created = 0;

void ScenarioProbe::onStart() {
  ++starts;
  ++Created;
}

void ScenarioProbe::onFrame() {
  Input& in = engine().input();
  if (in.getKeyDown(Key::Space)) ++spaceDowns;
  // W holds the probe moving forward at `speed`, so a key held for N frames shows as distance.
  if (in.getKey(Key::W))
    transform().translate(Vec3::forward() * speed * engine().deltaTime(), true);
  // With several touches down, lastTouch ends as the last one in the list; with none, it keeps its
  // old value.
  for (const Touch& t : in.touches()) {
    if (t.phase == TouchPhase::Began) ++touchesBegan;
    lastTouch = t.position;
  }
  lastAccel = in.acceleration();
}

void ScenarioProbe::Bump() { ++count; }
void ScenarioProbe::Add(int32_t n) { count += n; }
void ScenarioProbe::Rename(const std::string& text) { label = text; }
void ScenarioProbe::OnPointerDown() { ++pointerDowns; }
void ScenarioProbe::OnPointerUp() { ++pointerUps; }
void ScenarioProbe::Clicked() { ++clicks; }

void ScenarioProbe::Spawn() {
  // With no template this does nothing; spawned goes up only when instantiate returns something,
  // so it counts successes, not calls.
  if (!spawn) return;
  if (engine().instantiate(*spawn, transform().position() + offset, Quat::identity())) ++spawned;
}

void registerScenarioProbe() {
  RW_REGISTER_TYPE(ScenarioProbe, Behaviour, [](TypeBuilder<ScenarioProbe>& t) {
    t.field(RW_MEMBER(speed))
        .field(RW_MEMBER(count))
        .field(RW_MEMBER(armed))
        .field(RW_MEMBER(label))
        .field(RW_MEMBER(offset))
        .field(RW_MEMBER(turn))
        .field(RW_MEMBER(tint))
        .field(RW_MEMBER(target))
        .field(RW_MEMBER(partner))
        .field(RW_MEMBER(targets))
        .field(RW_MEMBER(steps))
        .field(RW_MEMBER(spawn))
        .field(RW_MEMBER(sound))
        .runtime(RW_MEMBER(spaceDowns))
        .runtime(RW_MEMBER(touchesBegan))
        .runtime(RW_MEMBER(lastTouch))
        .runtime(RW_MEMBER(lastAccel))
        .runtime(RW_MEMBER(pointerDowns))
        .runtime(RW_MEMBER(pointerUps))
        .runtime(RW_MEMBER(clicks))
        .runtime(RW_MEMBER(spawned))
        .runtime(RW_MEMBER(starts))
        .op(RW_MEMBER(Bump))
        .op(RW_MEMBER(Add))
        .op(RW_MEMBER(Rename))
        .op(RW_MEMBER(Spawn))
        .op(RW_MEMBER(OnPointerDown))
        .op(RW_MEMBER(OnPointerUp))
        .op(RW_MEMBER(Clicked));
  });
  // The null builder adds no fields or ops; the class has a pure virtual method, so it cannot be
  // constructed.
  RW_REGISTER_TYPE(AbstractProbe, Behaviour, nullptr);
  TypeRegistry::global().addStatic("ScenarioProbe.Created", &ScenarioProbe::Created);
  AssetLibrary::setKindName(std::type_index(typeid(ProbeSound)), "probe sound");
}

}  // namespace rw::test
